// Nothing unbuilt may look built. An operation slot that the wiring leaves empty does nothing and
// shows nothing, so a key or a panel button that reaches one looks built and is not. Every empty
// slot, and every key and panel button that reaches one, must be on the list of features not
// built yet below; a feature that got built must leave the list, so that it shrinks as they land.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/key_table.h"
#include "core/constants.h"
#include "panel_fixture.h"

namespace {

struct NotBuilt {
    const char* feature;
    std::vector<std::string> slots;
    std::vector<std::string> keys;     // by their text, or Qt's name of a named key
    std::vector<std::string> buttons;  // by their field in the record
};

// The features not built yet, with the slots they leave empty and the keys and panel buttons
// that reach those slots until they are built.
// Every feature is built: the list is empty. One that gets a slot, key or button before it is
// built goes on it.
const std::vector<const NotBuilt*> not_built_yet{};

using Names = std::map<std::string, std::string>;  // name -> feature

Names listed(std::vector<std::string> NotBuilt::*part) {
    Names names;
    for (const NotBuilt* feature : not_built_yet)
        for (const std::string& name : feature->*part) names[name] = feature->feature;
    return names;
}

// `found` maps what does nothing to the empty slots it reaches (a slot reaches itself).
void expect_listed(const char* kind, const std::map<std::string, std::set<std::string>>& found,
                   const Names& list) {
    for (const auto& [name, reached] : found) {
        std::string what = " is empty";
        if (reached != std::set<std::string>{name}) {
            what = " reaches the empty slot(s)";
            for (const std::string& slot : reached) what += " " + slot;
        }
        EXPECT_TRUE(list.count(name))
            << kind << " " << name << what
            << ": build it, or put it on the list of features not built yet";
    }
    for (const auto& [name, feature] : list)
        EXPECT_TRUE(found.count(name))
            << kind << " " << name << " of " << feature
            << " is built now: take it off the list of features not built yet";
}

// Every operation slot; each is one std::function, which the size check below relies on.
struct Slot {
    const char* name;
    bool (*filled)(const Operations&);
    void (*fill)(Operations&, const std::function<void()>& body);
};

bool has_body(const Operation& op) { return static_cast<bool>(op.body); }
template <typename Signature>
bool has_body(const std::function<Signature>& f) {
    return static_cast<bool>(f);
}

// A slot that answers gives what an empty one would: a default value.
void fill_with(Operation& op, const std::function<void()>& body) { op = body; }
template <typename Result, typename... Args>
void fill_with(std::function<Result(Args...)>& f, const std::function<void()>& body) {
    f = [body](const Args&...) -> Result {
        body();
        return Result();  // also a void expression, where Result{} is not
    };
}

template <auto member>
constexpr Slot slot(const char* name) {
    return {name, [](const Operations& o) { return has_body(o.*member); },
            [](Operations& o, const std::function<void()>& body) { fill_with(o.*member, body); }};
}

#define OPERATION(name) slot<&Operations::name>(#name)
constexpr Slot operation_slots[] = {
    OPERATION(read_language_file),
    OPERATION(read_folder_file),
    OPERATION(prepare_first_pictures),
    OPERATION(readfile),
    OPERATION(select_image),
    OPERATION(go_exception),
    OPERATION(directory3),
    OPERATION(gonextimage),
    OPERATION(gopreviousimage),
    OPERATION(gonextpicture),
    OPERATION(prepare_position_soon),
    OPERATION(getout),
    OPERATION(quitprogram),
    OPERATION(callback),
    OPERATION(callback2),
    OPERATION(callback4),
    OPERATION(dispbuttons),
    OPERATION(w5button),
    OPERATION(w6button),
    OPERATION(scbutton),
    OPERATION(renewbuttoncount1),
    OPERATION(bind_keys),
    OPERATION(write_language_file),
    OPERATION(film_reel_on),
    OPERATION(rotateimage),
    OPERATION(write_image),
    OPERATION(rewrite_image),
    OPERATION(delete_image),
    OPERATION(sel_write_folder),
    OPERATION(display_reel),
    OPERATION(mouse_wheel),
    OPERATION(bindRisaizu),
    OPERATION(create_subwin),
    OPERATION(map_crop),
    OPERATION(reel_advance),
    OPERATION(make_thumbnail),
    OPERATION(shuffle),
    OPERATION(list_folder),
};
#undef OPERATION
static_assert(sizeof(Operations) == std::size(operation_slots) * sizeof(Operation),
              "a slot was added to Operations or taken away: list it here as well");

#define FIELD(name) \
    std::pair<const char*, QWidget * viewer_state::*> { #name, &viewer_state::name }
const std::pair<const char*, QWidget * viewer_state::*> panel_widgets[] = {
    FIELD(button1),       FIELD(button2),      FIELD(button3),      FIELD(button4),
    FIELD(button5),       FIELD(button6),      FIELD(button8),      FIELD(button9),
    FIELD(buttona),       FIELD(buttoncn),     FIELD(buttoncount1), FIELD(buttonej),
    FIELD(buttonhp),      FIELD(buttoni6),     FIELD(buttonp1),     FIELD(buttonreel),
    FIELD(buttonrotate),  FIELD(buttons),      FIELD(buttonwa),     FIELD(buttonws),
    FIELD(buttonwz),      FIELD(button_kaeru), FIELD(button_kesu),  FIELD(button_save),
    FIELD(write1_button), FIELD(mbutton1),     FIELD(mbutton2),     FIELD(mbutton3),
    FIELD(mbutton4),
};
#undef FIELD

bool has_command(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget);
}

// What the user does to a widget with a command: a click, or the release of the slider.
void use(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->click();
        return;
    }
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, widget->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

}  // namespace

class NotBuiltSlots : public ViewerFixture {};

TEST_F(NotBuiltSlots, EverySlotTheWiringLeavesEmptyIsOnTheList) {
    std::map<std::string, std::set<std::string>> empty;
    for (const Slot& s : operation_slots)
        if (!s.filled(v->ops)) empty[s.name] = {s.name};
    expect_listed("slot", empty, listed(&NotBuilt::slots));
}

// The started viewer with the panel shown; every empty slot notes its name when it is reached.
class NotBuiltControls : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        for (const Slot& s : operation_slots)
            if (!s.filled(v->ops)) s.fill(v->ops, [this, name = s.name] { reached.insert(name); });
        // A built command may ask with a box on the picture and wait for its click: the cancel
        // box where there is one, else the box itself, is clicked at once.
        v->pump.before_pump = [this](long) {
            for (const char* tag : {cancel_question_tag, message_tag, warning_tag, renewed_tag}) {
                const std::vector<platform::ItemId> boxes = v->canvas->find_withtag(tag);
                if (boxes.empty()) continue;
                QWidget* box = v->canvas->window_widget(boxes.front());
                auto* button = qobject_cast<QAbstractButton*>(box);
                if (!button) button = box->findChild<QAbstractButton*>();
                if (button && v->stall == Stall::waiting) button->click();
                return;
            }
        };
    }
    // Runs `act` and notes under `name` the empty slots it reached.
    void note(const std::string& name, const std::function<void()>& act) {
        reached.clear();
        act();
        settle();
        if (!reached.empty()) found[name] = reached;
    }

    std::set<std::string> reached;
    std::map<std::string, std::set<std::string>> found;
};

TEST_F(NotBuiltControls, EveryKeyThatReachesAnEmptySlotIsOnTheList) {
    for (const KeyRow& row : key_rows()) {
        const QString text = QString::fromLatin1(row.text);
        const int key = row.key != 0 ? row.key : text.toUpper().at(0).unicode();
        const QString name = row.key != 0 ? QKeySequence(row.key).toString() : text;
        note(name.toStdString(), [&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(v->root, &press);
        });
    }
    expect_listed("key", found, listed(&NotBuilt::keys));
}

TEST_F(NotBuiltControls, EveryPanelButtonThatReachesAnEmptySlotIsOnTheList) {
    // A widget with a command that is not named here would go unchecked.
    std::set<QWidget*> named;
    for (const auto& [name, field] : panel_widgets) named.insert(v.get()->*field);
    for (QWidget* widget : v->frame->findChildren<QWidget*>())
        EXPECT_TRUE(!has_command(widget) || named.count(widget))
            << "a panel widget with a command that this test does not name: add its field";

    for (const auto& [name, field] : panel_widgets) {
        // A command may rebuild any widget of the panel: each is looked up when its turn comes.
        ASSERT_NE(v->frame, nullptr) << "the panel went away before " << name;
        QWidget* widget = v.get()->*field;
        ASSERT_NE(widget, nullptr) << name;
        if (has_command(widget)) note(name, [widget] { use(widget); });
    }
    expect_listed("panel button", found, listed(&NotBuilt::buttons));
}
