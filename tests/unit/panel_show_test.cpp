// Showing and hiding the panel: the click table, q, the canvas rebuild, and the grid.
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>

#include "panel/panel_refresh.h"
#include "panel/panel_table.h"
#include "panel_fixture.h"

using PanelShow = PanelFixture;

namespace {
// A left press and release at `point` of `widget`, delivered by the next pump.
void post_click(QWidget* widget, QPointF point) {
    const QPointF global = widget->mapToGlobal(point);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            widget,
            new QMouseEvent(type, point, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
}
}  // namespace

TEST_F(PanelShow, StartsShownAtItsCornerOfTheNewCanvas) {
    ASSERT_EQ(v->display, 1);
    ASSERT_TRUE(panel_shown());
    const auto items = v->canvas->find_withtag(panel_tag);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(v->canvas->window_widget(items[0]), v->frame);
    EXPECT_EQ(v->frame->parentWidget(), v->canvas);
    EXPECT_EQ(v->frame->pos(), QPoint(10, 10));
    EXPECT_EQ(v->frame->frameShadow(), QFrame::Raised);
    EXPECT_EQ(v->frame->lineWidth(), 2);
}

TEST_F(PanelShow, ThreeClicksOnThePictureFromStartUp) {
    struct Step {
        int display, zentai_mode;
        bool shown;
    };
    const Step after[] = {{0, 1, false}, {0, 0, false}, {1, 1, true}};
    for (const Step& step : after) {
        v->zentai_show = 0;
        // Left of the panel, which covers the rest of this small canvas: the press reaches
        // the picture item's binding through the canvas.
        post_click(v->canvas, QPointF(5, 100));
        settle();
        EXPECT_EQ(v->display, step.display);
        EXPECT_EQ(v->zentai_mode, step.zentai_mode);
        EXPECT_EQ(panel_shown(), step.shown);
        EXPECT_EQ(v->zentai_show, step.zentai_mode) << "the sub-window is asked to redraw when on";
    }
    EXPECT_NE(v->buttonwz, nullptr);
}

TEST_F(PanelShow, SubWindowSwitchedOffFirstClickHidesNextShowsBoth) {
    v->zentai_mode = 0;
    v->ops.callback();
    EXPECT_EQ(v->display, 0);
    EXPECT_EQ(v->zentai_mode, 0);
    EXPECT_FALSE(panel_shown());
    v->ops.callback();
    EXPECT_EQ(v->display, 1);
    EXPECT_EQ(v->zentai_mode, 1);
    EXPECT_TRUE(panel_shown());
}

TEST_F(PanelShow, QTogglesThePanelAndNeverTheSubWindow) {
    for (int zentai_mode : {0, 1}) {
        v->zentai_mode = zentai_mode;
        v->zentai_show = 0;
        callback1(*v);
        EXPECT_EQ(v->display, 0);
        EXPECT_FALSE(panel_shown());
        settle();
        callback1(*v);
        EXPECT_EQ(v->display, 1);
        EXPECT_TRUE(panel_shown());
        EXPECT_EQ(v->zentai_mode, zentai_mode);
        EXPECT_EQ(v->zentai_show, 0);
    }
}

TEST_F(PanelShow, WhileHiddenRefreshesDoNothingAndACanvasRebuildKeepsItHidden) {
    callback1(*v);
    settle();
    EXPECT_EQ(v->frame, nullptr);
    v->ops.scbutton();
    v->ops.w6button();
    v->fromreel = 1;
    display_pass(*v);
    settle();
    EXPECT_FALSE(panel_shown());
    EXPECT_EQ(v->frame, nullptr);
    // A rebuild asked for while hidden shows the panel; display stays as it was.
    v->ops.dispbuttons();
    EXPECT_TRUE(panel_shown());
    EXPECT_EQ(v->display, 0);
}

TEST_F(PanelShow, CanvasRebuildPutsAShownPanelOnTheNewCanvas) {
    const QPointer<QWidget> old_canvas = v->canvas;
    const QPointer<QFrame> old_frame = v->frame;
    v->fromreel = 1;
    display_pass(*v);
    settle();
    ASSERT_NE(v->canvas, old_canvas.data());
    EXPECT_TRUE(panel_shown());
    EXPECT_EQ(v->frame->parentWidget(), v->canvas);
    EXPECT_TRUE(old_frame.isNull());
}

TEST_F(PanelShow, GridRowsAndSpansAndEmptyRowsTakeNoSpace) {
    v->frame->layout()->activate();
    const auto g = [](QWidget* w) { return w->geometry(); };
    // QUIT spans row 0 and the empty row 1: as tall as the Select Image row.
    EXPECT_EQ(g(v->button8).height(), g(v->buttoni6).height());
    EXPECT_EQ(g(v->button6).top(), g(v->buttoni6).bottom() + 1);
    EXPECT_EQ(g(v->write1_button).top(), g(v->button6).bottom() + 1);
    EXPECT_EQ(g(v->button_save).top(), g(v->write1_button).bottom() + 1);
    // Rows 7 to 21 are empty: the lower block follows row 6 at once.
    EXPECT_EQ(g(v->button5).top(), g(v->button_save).bottom() + 1);
    // The folder buttons span all four columns; the lower block has four.
    EXPECT_EQ(g(v->button6).left(), g(v->button5).left());
    EXPECT_EQ(g(v->button6).right(), g(v->buttoncount1).right());
    // Column 2's "Pic size" spans rows 22 and 23; the slider rows 24 to 28.
    EXPECT_EQ(g(v->buttonp1).top(), g(v->button5).top());
    EXPECT_EQ(g(v->buttonp1).bottom(), g(v->buttonwz).bottom());
    EXPECT_EQ(g(v->buttons).top(), g(v->buttonwa).top());
    EXPECT_EQ(g(v->buttons).bottom(), g(v->buttonhp).bottom());
    EXPECT_GE(g(v->buttons).height(), 100);
    // The size-mode column, top to bottom.
    EXPECT_EQ(label(v->mbutton4), " 1 ");
    EXPECT_EQ(g(v->mbutton4).top(), g(v->buttonwa).top());
    EXPECT_EQ(g(v->mbutton3).top(), g(v->buttonej).top());
    // Rotate spans columns 1 and 2 below row 27.
    EXPECT_EQ(g(v->buttonrotate).left(), g(v->buttona).left());
    EXPECT_EQ(g(v->buttonrotate).right(), g(v->mbutton3).right());
    EXPECT_EQ(g(v->buttonrotate).top(), g(v->buttonhp).top());
}

TEST_F(PanelShow, ColumnWidthsCountCharactersOfTheDefaultFont) {
    v->frame->layout()->activate();
    // Column 1 holds three-character buttons, the Rotate span and the four-character
    // "Renew", which sets the column's width.
    const int zero = QFontMetrics(v->button1->font()).horizontalAdvance(QLatin1Char('0'));
    EXPECT_EQ(v->button_kaeru->width(), 4 * zero + 8);
    EXPECT_EQ(v->button1->width(), v->button_kaeru->width());
    EXPECT_EQ(v->button4->width(), v->button1->width());
}

TEST_F(PanelShow, AButtonWhoseCommandRebuildsItDoesNotCrash) {
    // " FULL " rebuilds itself to show the new state.
    for (int i = 0; i < 3; ++i) {
        const QPointer<QWidget> old = v->button5;
        post_click(old, old->rect().center());
        settle();
        EXPECT_TRUE(old.isNull()) << "the rebuilt button was not freed";
        ASSERT_NE(v->button5, nullptr);
    }
    EXPECT_EQ(v->fullscreen, 1);
}

TEST_F(PanelShow, ThousandPassesWithRebuiltSliderAndCounterLeaveNoWidgetsBehind) {
    v->incr = -40;  // few frames per picture
    display_pass(*v);
    settle();
    const qsizetype after_first = QApplication::allWidgets().size();
    for (int i = 0; i < 1000; ++i) display_pass(*v);
    settle();
    EXPECT_EQ(QApplication::allWidgets().size(), after_first);
    EXPECT_EQ(label(v->buttoncount1), QString::number(v->count1));
}

TEST_F(PanelShow, ANewContainerIsFilledInTheOrderOfTheRebuild) {
    using F = QWidget* viewer_state::*;
    const F order[] = {
        &viewer_state::button1,      &viewer_state::button2,       &viewer_state::button3,
        &viewer_state::button4,      &viewer_state::buttona,       &viewer_state::button5,
        &viewer_state::button6,      &viewer_state::mbutton4,      &viewer_state::mbutton1,
        &viewer_state::mbutton2,     &viewer_state::mbutton3,      &viewer_state::button8,
        &viewer_state::button9,      &viewer_state::buttonwa,      &viewer_state::buttonwz,
        &viewer_state::buttonws,     &viewer_state::buttons,       &viewer_state::buttoncount1,
        &viewer_state::buttonej,     &viewer_state::buttonhp,      &viewer_state::buttoncn,
        &viewer_state::buttonp1,     &viewer_state::buttonreel,    &viewer_state::buttonrotate,
        &viewer_state::buttoni6,     &viewer_state::write1_button, &viewer_state::button_save,
        &viewer_state::button_kaeru, &viewer_state::button_kesu,
    };
    callback4(*v);
    std::vector<QWidget*> expected;
    for (F field : order) expected.push_back(v.get()->*field);
    // A container's children stand in the order they were given to it.
    std::vector<QWidget*> built;
    for (QObject* child : v->frame->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) built.push_back(widget);
    EXPECT_EQ(built, expected);
}

TEST_F(PanelShow, AContainerThatGoesAnyOtherWayLeavesNoFieldBehind) {
    delete v->frame;  // as if its canvas went with it
    EXPECT_EQ(v->frame, nullptr);
    for (const PanelRow& row : panel_rows())
        EXPECT_EQ(v.get()->*row.field, nullptr) << static_cast<int>(row.id);
    v->ops.scbutton();  // a refresh then has nothing to build into
    EXPECT_EQ(v->buttons, nullptr);
}
