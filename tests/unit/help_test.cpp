// Help mode and the language switch on the started panel.
#include <QEnterEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QSlider>

#include "core/constants.h"
#include "core/texts.h"
#include "panel/help.h"
#include "panel/help_table.h"
#include "panel/panel_labels.h"
#include "panel_fixture.h"

namespace {

// Hover is imitated by sending the event straight to the widget, so the real pointer plays no
// part. sendEvent returns after the handlers have run, which is why the tests can look for the box
// at once and the event can live on the stack.
void enter(QWidget* widget) {
    const QPointF point = widget->rect().center();
    QEnterEvent event(point, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Holds a pointer to the member and not to the widget: some commands rebuild their button, and the
// member then has to be read again to reach the current one.
struct Named {
    PanelWidget id;
    QWidget* viewer_state::*field;
};

// Both halves come from one name, so an id can't be paired with another control's field.
#define W(name) \
    Named { PanelWidget::name, &viewer_state::name }
const Named every_control[] = {
    W(button1),       W(button2),  W(button3),  W(button4),      W(button5),      W(button6),
    W(button8),       W(button9),  W(buttona),  W(buttoncn),     W(buttoncount1), W(buttonej),
    W(buttonhp),      W(buttoni6), W(buttonp1), W(buttonreel),   W(buttonrotate), W(buttons),
    W(buttonwa),      W(buttonws), W(buttonwz), W(button_kaeru), W(button_kesu),  W(button_save),
    W(write1_button), W(mbutton1), W(mbutton2), W(mbutton3),     W(mbutton4),
};
#undef W

}  // namespace

class Help : public PanelFixture {
protected:
    void click(QWidget* button) { static_cast<QAbstractButton*>(button)->click(); }
    // The button is a toggle, so help must be off when this is called. The assertion leaves only
    // this helper, not the test that called it.
    void help_on() {
        click(v->buttonhp);
        settle();
        ASSERT_EQ(v->ghelp, 1);
    }
    // An item that holds something other than a text box yields a null entry here, so callers
    // check the pointer where that matters.
    std::vector<QPlainTextEdit*> boxes() const {
        std::vector<QPlainTextEdit*> found;
        for (platform::ItemId item : v->canvas->find_withtag(help_tag))
            found.push_back(qobject_cast<QPlainTextEdit*>(v->canvas->window_widget(item)));
        return found;
    }
    // Needs a box on the canvas; with none there is no first item to take.
    std::vector<double> box_place() const {
        return v->canvas->coords(v->canvas->find_withtag(help_tag).at(0));
    }
};

TEST_F(Help, EveryControlButTheTwoLabelsHasItsBoxInBothLanguages) {
    help_on();
    for (int eng1jp0 : {1, 0}) {
        // The button flips the language, so it is clicked only when the wanted one isn't active:
        // not on the first pass if the viewer starts in English, but on the second.
        if (v->eng1jp0 != eng1jp0) click(v->buttonej);
        settle();
        for (const Named& control : every_control) {
            QWidget* widget = v.get()->*control.field;
            ASSERT_NE(widget, nullptr);
            enter(widget);
            const HelpEntry* entry = help_entry(control.id);
            const auto shown = boxes();
            // The table itself decides which controls are labels; for those, hovering must leave
            // the canvas without a box, so there is nothing to leave either.
            if (!entry) {
                EXPECT_TRUE(shown.empty()) << "a label has no help";
                continue;
            }
            ASSERT_EQ(shown.size(), 1u);
            ASSERT_NE(shown[0], nullptr);
            const HelpSize size = help_size(*entry, eng1jp0);
            const QString expected = help_text(*entry, *v, eng1jp0);
            EXPECT_FALSE(expected.trimmed().isEmpty());
            // 1 - eng1jp0 picks the other language, which catches an entry whose text was copied
            // and never translated.
            EXPECT_NE(expected, help_text(*entry, *v, 1 - eng1jp0))
                << "one text for both languages";
            EXPECT_EQ(shown[0]->toPlainText(), expected);
            EXPECT_EQ(shown[0]->size(), help_box_size(shown[0]->font(), size.lines, size.chars));
            EXPECT_EQ(box_place(), (std::vector<double>{entry->place.x(), entry->place.y()}));
            // The box must go before the next control is entered, or the count of exactly one
            // would fail there.
            leave(widget);
            EXPECT_TRUE(boxes().empty());
        }
    }
}

// The test above compares the boxes with the table, so a wrong entry would agree with itself. Here
// samples are held against literal values.
TEST_F(Help, SizesPlacesAndTextsOfSomeEntries) {
    struct Case {
        PanelWidget id;
        HelpSize english, japanese;
        double x, y;
    };
    const Case cases[] = {
        {PanelWidget::buttona, {6, 35}, {6, 30}, 20, 320},
        {PanelWidget::buttonhp, {24, 60}, {24, 60}, 20, 320},
        {PanelWidget::buttonrotate, {4, 67}, {4, 54}, 20, 320},
        {PanelWidget::button6, {12, 30}, {12, 35}, 215, 15},
        {PanelWidget::write1_button, {12, 30}, {12, 33}, 215, 15},
    };
    for (const Case& c : cases) {
        const HelpEntry* entry = help_entry(c.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->english, c.english);
        EXPECT_EQ(entry->japanese, c.japanese);
        EXPECT_EQ(entry->place, QPointF(c.x, c.y));
    }
    EXPECT_EQ(help_text(*help_entry(PanelWidget::buttona), *v, 1),
              "\n Fast Scroll(How to control)\n \n 1) click mouse present position\n 2) press "
              "keyboard [v]\n\n ");
    EXPECT_EQ(help_text(*help_entry(PanelWidget::buttona), *v, 0),
              QString::fromUtf8("\n 高速スクロール（操作方法）\n \n 1) 現在位置でクリック\n 2) "
                                "キーボード「v」打鍵\n\n "));
    // The arrows are those of the buttons; the guide ends with the working directory.
    EXPECT_TRUE(help_text(*help_entry(PanelWidget::button4), *v, 1).endsWith("[▲」\n"));
    EXPECT_TRUE(help_text(*help_entry(PanelWidget::button1), *v, 0).endsWith("「▼」打鍵\n"));
    // The guide is put together at the time of the call: the address comes from a constant and the
    // last line from the viewer's cwd.
    const QString guide = help_text(*help_entry(PanelWidget::buttonhp), *v, 1);
    EXPECT_TRUE(guide.contains(QString(" Home Page URL   ") + home_page_address + "\n 6)\n"));
    EXPECT_TRUE(guide.endsWith("\n " + v->cwd));
}

TEST_F(Help, FolderBoxesEndWithTheWholePath) {
    // Both paths are set directly, without the chooser. The boxes must still show them, so their
    // text has to be made from the viewer's state after this point.
    v->filepath = path("a folder with a rather long name/and a sub-folder below it");
    v->write_folder_path = path("another long folder name for the saved pictures");
    help_on();
    // Guards the premise: the button's face doesn't carry the whole path, so the box is where the
    // user can read it.
    ASSERT_NE(label(v->button6), text(TextId::panel_read_prefix, 1) + "..." + v->filepath);
    enter(v->button6);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0]->toPlainText().endsWith("\n\n " + v->filepath));
    leave(v->button6);
    enter(v->write1_button);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0]->toPlainText().endsWith(":\n  \n " + v->write_folder_path));
}

TEST_F(Help, MovingStraightOntoTheNextButtonSwapsTheBoxes) {
    help_on();
    // Nothing is pumped between leaving and entering. The old box has to be gone by the time the
    // new one stands, without help from the event loop.
    enter(v->buttona);
    leave(v->buttona);
    enter(v->buttonws);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->toPlainText(), help_text(*help_entry(PanelWidget::buttonws), *v, 1));
}

TEST_F(Help, ControlsRebuiltByTheirOwnCommandsKeepTheirHoverAndHelpOffDropsIt) {
    help_on();
    EXPECT_NE(v->buttonhp->styleSheet().indexOf(QColor("pink").name()), -1);
    click(v->buttonws);  // stop: the button is rebuilt
    click(v->buttona);   // fast
    settle();
    v->ops.scbutton();  // the slider and the counter of a new picture
    // The list is filled after the rebuilds, so it holds the new widgets. A rebuild that forgot to
    // attach the hover would show no box here.
    for (QWidget* rebuilt : {v->buttonws, v->buttona, v->buttons, v->buttoncount1}) {
        enter(rebuilt);
        EXPECT_EQ(boxes().size(), 1u);
        leave(rebuilt);
    }
    click(v->buttonhp);
    settle();
    EXPECT_EQ(v->ghelp, 0);
    EXPECT_EQ(v->buttonhp->styleSheet().indexOf(QColor("pink").name()), -1);
    // This button was rebuilt while help was on, so switching help off must reach rebuilt controls
    // too.
    enter(v->buttona);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Help, TheLanguageSwitchRelabelsTheNextBoxAndKeepsHelpOn) {
    help_on();
    click(v->buttonej);
    settle();
    EXPECT_EQ(v->eng1jp0, 0);
    EXPECT_EQ(v->ghelp, 1);
    EXPECT_EQ(label(v->buttonej), QString::fromUtf8("日/英"));
    EXPECT_EQ(label(v->buttonhp), QString::fromUtf8("ヘルプ"));
    // The switch itself opens no box; the new language shows in the next one entered.
    enter(v->buttona);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0]->toPlainText(), help_text(*help_entry(PanelWidget::buttona), *v, 0));
}

using Language = Help;

// The file is read straight after each click, before anything settles, so the write has to happen
// within the click itself. The values go from 1 to 0 and back.
TEST_F(Language, TwoSwitchesLeaveTheFileAsItWasAndEachIsWrittenAtOnce) {
    ASSERT_EQ(read("para_folder.txt"), "1");  // written at start-up
    click(v->buttonej);
    EXPECT_EQ(read("para_folder.txt"), "0");
    settle();
    click(v->buttonej);
    EXPECT_EQ(read("para_folder.txt"), "1");
    EXPECT_EQ(v->eng1jp0, 1);
}

TEST_F(Language, AFileThatCantBeWrittenIsReportedAndTheSwitchHappens) {
    // The folder in this path doesn't exist, so opening the file for writing fails, for root as
    // well.
    v->parafolder = path("no such folder/para_folder.txt");
    QString reported;
    // The report appears while the click below is still running, so it has to be answered from
    // inside the pump. The text is taken before the box is clicked, since the click may remove it.
    v->pump.before_pump = [&](long) {
        for (platform::ItemId item : v->canvas->find_withtag(message_tag)) {
            auto* box = qobject_cast<QAbstractButton*>(v->canvas->window_widget(item));
            // Passes over items that aren't buttons, for which the cast gives null, and boxes that
            // are hidden.
            if (!box || box->isHidden()) continue;
            reported = box->text();
            box->click();
        }
    };
    click(v->buttonej);
    // The failed write is reported but doesn't hold up the switch: state and label have changed by
    // the time the click returns.
    EXPECT_EQ(v->eng1jp0, 0);
    EXPECT_EQ(label(v->buttonej), QString::fromUtf8("日/英"));
    EXPECT_TRUE(reported.contains(v->parafolder)) << reported.toStdString();
    EXPECT_TRUE(v->canvas->find_withtag(message_tag).empty());
    EXPECT_FALSE(QFile::exists(v->parafolder));
}
