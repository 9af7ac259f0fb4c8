// The panel's state-dependent parts: the position slider and its jump, the counter, the folder
// labels, and which buttons are pink.
#include <QKeySequence>
#include <QMouseEvent>
#include <QSlider>

#include "panel/controls.h"
#include "panel/panel_labels.h"
#include "panel/panel_show.h"
#include "panel/size_modes.h"
#include "panel/slider.h"
#include "panel_fixture.h"

namespace {

// Gives null when the field holds nothing or something other than a QSlider. Callers fetch it
// afresh after scbutton(), which may put a new widget in the field.
QSlider* slider_of(const Viewer& v) { return qobject_cast<QSlider*>(v.buttons); }

// The left button let go over the slider, as at the end of a drag.
void release_on(QWidget* widget) {
    // No press comes first: the slider gets a lone release, so whatever follows in a test is the
    // work of the release itself.
    const QPointF point = widget->rect().center();
    // The button that changed is the left one, while the set of buttons still held is empty,
    // because at a release the button is already up.
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack and callers can
    // check the result on their next line.
    QApplication::sendEvent(widget, &release);
}

// A pixel of the button face just inside its border, clear of the text.
QRgb face_colour(QWidget* widget) {
    // grab() renders the widget into a pixmap, so the colour is what gets painted and not what a
    // style or a field claims.
    const QImage image = widget->grab().toImage();
    return image.pixel(image.width() / 2, 3);
}

}  // namespace

using PanelSlider = PanelFixture;

// Up to 100 pictures the slider has one step per picture; above that it stops at 100 and the value
// is the position in percent, rounded up. With 101 pictures, number 100 gives 99.01 and so 100;
// with 1000, number 1 gives 0.1 and so 1. With no pictures the range is still 1 to 1, while the
// counter shows 0.
TEST_F(PanelSlider, RangeAndPositionUpToAndOverAHundredPictures) {
    struct Case {
        int count, count1;
        int top, value;
    };
    const Case cases[] = {
        {0, 0, 1, 1},      {100, 37, 100, 37},   {100, 100, 100, 100},
        {101, 1, 100, 1},  {101, 100, 100, 100}, {101, 101, 100, 100},
        {1000, 1, 100, 1}, {1000, 500, 100, 50}, {1000, 1000, 100, 100},
    };
    for (const Case& c : cases) {
        // Only the numbers are overwritten; the fixture made just four pictures. scbutton() builds
        // both the slider and the counter from these two fields.
        v->count = c.count;
        v->count1 = c.count1;
        v->ops.scbutton();
        QSlider* slider = slider_of(*v);
        // An assertion that ends the test, since the lines below dereference the pointer.
        ASSERT_NE(slider, nullptr);
        const auto where = testing::Message() << "count " << c.count << ", count1 " << c.count1;
        EXPECT_EQ(slider->minimum(), 1) << where;
        EXPECT_EQ(slider->maximum(), c.top) << where;
        EXPECT_EQ(slider->value(), c.value) << where;
        EXPECT_EQ(slider->orientation(), Qt::Vertical) << where;
        EXPECT_EQ(label(v->buttoncount1), QString::number(c.count1)) << where;
    }
}

// The way back from slider value to picture. Up to 100 pictures the value is the number itself.
// Above that it is value * count / 100 rounded up, so 2 of 101 gives 2.02 and thus picture 3, and
// 2 of 1000 gives 20. Value 1 is the exception: it names the first picture, not number 10 of 1000.
TEST_F(PanelSlider, ReleaseJumpsToThePictureTheValueNames) {
    struct Case {
        int count, x, count1;
    };
    const Case cases[] = {
        {4, 3, 3},       {100, 55, 55}, {101, 1, 1},   {101, 2, 3},
        {101, 100, 101}, {1000, 1, 1},  {1000, 2, 20}, {1000, 100, 1000},
    };
    for (const Case& c : cases) {
        v->count = c.count;
        // Each case starts from the first picture with a slider rebuilt to match, so a jump left
        // over from the case before can't satisfy the checks.
        v->count1 = 1;
        v->ops.scbutton();
        settle();
        // For x = 1 the slider already stands there and Qt emits no value change, so the jump has
        // to come from the release.
        slider_of(*v)->setValue(c.x);
        // All four are cleared just before the release, so a 1 found afterwards was set by the
        // jump.
        v->outofimagescroll = v->scalecommand = v->count1disable = v->renzokuinit = 0;
        release_on(v->buttons);
        const auto where = testing::Message() << "count " << c.count << ", x " << c.x;
        EXPECT_EQ(v->count1, c.count1) << where;
        // Nothing is pumped between the release and this check: the counter must have been
        // refreshed inside the release handler.
        EXPECT_EQ(label(v->buttoncount1), QString::number(c.count1))
            << where << ": counter at once";
        EXPECT_EQ(v->outofimagescroll, 1) << where;
        EXPECT_EQ(v->scalecommand, 1) << where;
        EXPECT_EQ(v->count1disable, 1) << where;
        EXPECT_EQ(v->renzokuinit, 1) << where;
    }
}

// Runs on the fixture's four real pictures, so value 3 is picture 3. The display pass after the
// jump must show that picture and not step past it, and the slider must agree with the counter
// afterwards.
TEST_F(PanelSlider, AJumpIsShownInTheCounterAndThenByTheDisplayLoop) {
    v->ops.scbutton();
    settle();
    slider_of(*v)->setValue(3);
    release_on(v->buttons);
    display_pass(*v);
    settle();
    EXPECT_EQ(v->count1, 3);
    EXPECT_EQ(label(v->buttoncount1), "3");
    EXPECT_EQ(slider_of(*v)->value(), 3);
}

using PanelLabels = PanelFixture;

// The tail is counted in code points, not in UTF-16 units. The 20-character path loses its leading
// slash, giving "Read.....home/u/pics/a1b2c3d"; shorter paths stay whole.
TEST_F(PanelLabels, FolderLabelsShowTheLastNineteenCodePoints) {
    const QString nineteen = QStringLiteral("/home/u/pics/a1b2c3");  // 19 characters
    const QString twenty = QStringLiteral("/home/u/pics/a1b2c3d");   // 20: the first goes
    const QString japanese =
        QStringLiteral("/ホーム/写真/夏休み/北海道/札幌市内");  // 20 characters
    // 20 code points in 21 UTF-16 units: the tail begins with a whole surrogate pair.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // One slash, one emoji of two units and 18 letters. Keeping the last 19 units would cut the
    // emoji in half; keeping 19 code points drops only the slash, which is what mid(1) yields.
    const QString wide = QStringLiteral("/") + emoji + QStringLiteral("abcdefghijklmnopqr");
    // Guards on the test data: an edited literal of another length would no longer sit on the
    // 19/20 boundary.
    ASSERT_EQ(nineteen.size(), 19);
    ASSERT_EQ(twenty.size(), 20);
    ASSERT_EQ(japanese.size(), 20);
    struct Case {
        QString path, tail;
    };
    const Case cases[] = {
        {nineteen, nineteen},
        {twenty, twenty.mid(1)},
        {japanese, japanese.mid(1)},
        {wide, wide.mid(1)},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const Case& c : cases) {
        v->filepath = c.path;
        v->write_folder_path = c.path;
        // The language changes the prefix only; the tail must be the same in both.
        for (int eng1jp0 : {1, 0}) {
            v->eng1jp0 = eng1jp0;
            v->ops.dispbuttons();
            const QString read = eng1jp0 ? QStringLiteral("Read..") : QStringLiteral("読出..");
            const QString save = eng1jp0 ? QStringLiteral("Save...") : QStringLiteral("保存...");
            EXPECT_EQ(label(v->button6), read + "..." + c.tail) << c.path.toStdString();
            EXPECT_EQ(label(v->write1_button), save + "." + c.tail) << c.path.toStdString();
        }
    }
}

// Qt takes a single & in a button's text as the mark of an Alt shortcut and doesn't draw it. The
// raw text must therefore yield no mnemonic, while the label still shows the ampersand.
TEST_F(PanelLabels, AnAmpersandIsShownAndNoButtonHasAShortcut) {
    for (int eng1jp0 : {1, 0}) {
        v->eng1jp0 = eng1jp0;
        v->ops.dispbuttons();
        // The buttons are looked up again after each rebuild, because pointers from before it may
        // be stale.
        for (auto* button : v->frame->findChildren<QPushButton*>())
            EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty())
                << button->text().toStdString();
    }
    // The loop ended in Japanese, so English is set again before the English label is compared.
    v->eng1jp0 = 1;
    v->ops.dispbuttons();
    EXPECT_EQ(label(v->button_kesu), "see & delete");
}

// Which buttons are pink, read from the colour of the widgets as built. Every case starts from
// the start state on a shown panel. A case that runs a control of this panel is judged twice: at
// once, on the button that the control refreshed by itself, and after a rebuild of the whole
// panel. A case that only sets a field (its control belongs elsewhere) is judged after the rebuild.
TEST_F(PanelLabels, PinkButtonsFollowTheState) {
    // qRgb sets full alpha, so the comparison with a grabbed pixel holds only for an opaque face
    // of exactly this colour.
    const QRgb pink = qRgb(0xFF, 0xC0, 0xCB);
    // The fields are read at each call, not once, since controls and rebuilds replace the widgets.
    // Each listed field must hold a widget, as it is grabbed unchecked.
    const auto pink_ones = [&] {
        QStringList names;
        const std::pair<QWidget*, const char*> widgets[] = {
            {v->button5, "FULL"},
            {v->buttonwz, "SubWin"},
            {v->buttonws, "stop"},
            {v->buttonwa, "SEQ."},
            {v->mbutton4, "1"},
            {v->mbutton1, "2"},
            {v->mbutton2, "3"},
            {v->mbutton3, "4"},
            {v->button9, "SHUFFLE"},
            {v->buttonreel, "reel"},
            {v->buttonej, "Eng/Jap"},
            {v->buttona, "FAST"},
            {v->buttonhp, "Help"},
            {v->button8, "QUIT"},
            {v->buttoni6, "Select"},
            {v->button6, "read"},
            {v->write1_button, "save folder"},
            {v->button_save, "Save"},
            {v->button_kaeru, "Renew"},
            {v->button_kesu, "delete"},
            {v->button1, "next"},
            {v->button2, "down"},
            {v->button3, "up"},
            {v->button4, "back"},
            {v->buttonrotate, "Rotate"},
            {v->buttonp1, "Pic size"},
            {v->buttoncn, "Pic No"},
            {v->buttoncount1, "counter"},
        };
        for (const auto& [widget, name] : widgets)
            if (face_colour(widget) == pink) names << QString::fromLatin1(name);
        // Sorted here and in the expected list, so the order of either table doesn't matter.
        names.sort();
        return names.join(", ").toStdString();
    };
    // A copy taken before any case runs. Resetting the save folder to it makes the two paths
    // equal, which keeps the four save buttons from being pink.
    const QString filepath = v->filepath;
    // Cases share one viewer, so every field they may change is put back, and the panel is rebuilt
    // to drop colours left by the case before.
    const auto to_start_state = [&] {
        v->still_mode = 0;
        v->incr = -1;
        v->toggletime = 0;
        v->randomorder = 0;
        v->renzokumode = 1;
        v->zentai_mode = 1;
        v->mode = size_canvas_width;
        v->fullscreen = 0;
        v->film_reel_mode = 0;
        v->ghelp = 0;
        v->eng1jp0 = 1;
        v->write_folder_path = filepath;
        v->display = 1;
        v->ops.dispbuttons();
        settle();
    };

    struct Case {
        const char* name;
        // A plain function pointer: the panel's own commands fit directly, and so do lambdas
        // without captures.
        void (*change)(Viewer&);
        bool by_control;  // a control of the panel that refreshes its own button
        QStringList pink;
    };
    // Size 4 is the start state, so its cases pick size 2 first; otherwise a command that did
    // nothing would pass. Where two commands are joined by a comma, the left one runs first.
    const Case cases[] = {
        {"start", [](Viewer&) {}, false, {"SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"stop", sbutton, true, {"stop", "SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"stop key", sbutton2, true, {"stop", "SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"stop twice",
         [](Viewer& s) { sbutton(s), sbutton(s); },
         true,
         {"SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"stop ended by a step",
         [](Viewer& s) { sbutton(s), scrolldown(s); },
         true,
         {"SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"stop ended by a step key",
         [](Viewer& s) { sbutton2(s), scrollup2(s); },
         true,
         {"SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"FAST", fastscroll, true, {"FAST", "SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"FAST key", fastscroll2, true, {"FAST", "SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"SHUFFLE", randomize, true, {"SHUFFLE", "SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"SEQ. off", renzokubutton, true, {"SubWin", "4", "Eng/Jap"}},
        {"SEQ. off by key", renzokubutton2, true, {"SubWin", "4", "Eng/Jap"}},
        {"SubWin off", zbutton, true, {"SEQ.", "4", "Eng/Jap"}},
        {"SubWin off by key", zbutton2, true, {"SEQ.", "4", "Eng/Jap"}},
        {"size 1", mode4, true, {"SubWin", "SEQ.", "1", "Eng/Jap"}},
        {"size 2", mode1, true, {"SubWin", "SEQ.", "2", "Eng/Jap"}},
        {"size 3", mode2, true, {"SubWin", "SEQ.", "3", "Eng/Jap"}},
        {"size 4 after 2",
         [](Viewer& s) { mode1(s), mode3(s); },
         true,
         {"SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"key 1",
         [](Viewer& s) { mode_2(s, size_whole); },
         true,
         {"SubWin", "SEQ.", "1", "Eng/Jap"}},
        {"key 2",
         [](Viewer& s) { mode_2(s, size_natural); },
         true,
         {"SubWin", "SEQ.", "2", "Eng/Jap"}},
        {"key 3",
         [](Viewer& s) { mode_2(s, size_halfway); },
         true,
         {"SubWin", "SEQ.", "3", "Eng/Jap"}},
        {"key 4 after key 2",
         [](Viewer& s) { mode_2(s, size_natural), mode_2(s, size_canvas_width); },
         true,
         {"SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"key 1 while hidden, then shown",
         [](Viewer& s) { callback1(s), mode_2(s, size_whole), callback1(s); },
         true,
         {"SubWin", "SEQ.", "1", "Eng/Jap"}},
        {"full screen",
         [](Viewer& s) { s.fullscreen = 1; },
         false,
         {"FULL", "SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"film reel",
         [](Viewer& s) { s.film_reel_mode = 1; },
         false,
         {"reel", "SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"help", [](Viewer& s) { s.ghelp = 1; }, false, {"Help", "SubWin", "SEQ.", "4", "Eng/Jap"}},
        {"Japanese", [](Viewer& s) { s.eng1jp0 = 0; }, false, {"SubWin", "SEQ.", "4"}},
        {"another save folder",
         [](Viewer& s) { s.write_folder_path = s.filepath + "/other"; },
         false,
         {"SubWin", "SEQ.", "4", "Eng/Jap", "save folder", "Save", "Renew", "delete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        to_start_state();
        // A copy, because the table is const and sort() works in place. It hides the colour of the
        // same name, which pink_ones still uses.
        QStringList pink = c.pink;
        pink.sort();
        const std::string expected = pink.join(", ").toStdString();
        c.change(*v);
        settle();
        // Cases that only set a field are skipped here: nothing has redrawn their button yet.
        if (c.by_control) {
            EXPECT_EQ(pink_ones(), expected) << "as the control left the panel";
        }
        // The rebuild takes its colours from the state, so a control that painted its button but
        // didn't store the change fails here.
        v->ops.dispbuttons();
        settle();
        EXPECT_EQ(pink_ones(), expected) << "after a rebuild";
    }
}
