#include "pictures/start_forecast.h"

#include "core/display_loop.h"
#include "core/prepare_ahead.h"
#include "core/startup.h"
#include "imaging/picture.h"
#include "viewer_fixture.h"

namespace {

// What the first pass leaves; the same whether its picture was prepared during the splash or
// opened by the pass itself.
struct FirstPass {
    int count1 = 0, xsize = 0, ysize = 0, canvas_width = 0, canvas_height = 0;
    QImage img2, img3;
    int second_count1 = 0;  // the picture of the second view
};

struct StartCase {
    const char* what;
    QByteArray folder_file;  // "%1" is the working directory
    int renzokumode, film_reel_mode, mode;
    int opened;         // the position the first pass opens
    int opened_second;  // and the one the second view opens
};

}  // namespace

class StartForecast : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        imaging::init_image_library();
        screen.size = {320, 240};
        make_solid_pictures("pics", 5, 120, 300);
    }

    // Each start needs a viewer without a window yet.
    void new_viewer() {
        ViewerFixture::TearDown();
        ViewerFixture::SetUp();
        screen.size = {320, 240};
    }

    void write_folder_file(const QByteArray& text) {
        write("vertical_folder.txt", QString::fromUtf8(text).arg(work.path()).toUtf8());
    }

    // A new viewer through start-up and its first two display passes. The splash lasts long
    // enough for the worker to finish what it was asked for: at each of its pumps the start
    // delay passes at once.
    FirstPass first_pass(const StartCase& c, bool ahead) {
        new_viewer();
        write_folder_file(c.folder_file);
        v->prepare_ahead.set_enabled(ahead);
        v->renzokumode = c.renzokumode;
        v->film_reel_mode = c.film_reel_mode;
        v->mode = c.mode;
        v->pump.before_pump = [this](long) {
            clock.advance(PrepareAhead::start_delay_seconds);
            v->prepare_ahead.wait_idle();
        };
        startup(*v);
        v->pump.before_pump = nullptr;
        const int taken_before = v->prepare_ahead.taken();
        display_pass(*v);
        taken_in_first_pass = v->prepare_ahead.taken() - taken_before;
        FirstPass first{v->count1,
                        v->xsize,
                        v->ysize,
                        v->canvas_width,
                        v->canvas_height,
                        v->img2.composed().value().to_qimage().value(),
                        v->img3.to_qimage().value()};
        display_pass(*v);
        taken_in_second_pass = v->prepare_ahead.taken() - taken_before - taken_in_first_pass;
        first.second_count1 = v->count1;
        return first;
    }

    int taken_in_first_pass = 0;
    int taken_in_second_pass = 0;
};

TEST_F(StartForecast, FirstPictureComesPreparedAndShowsAsIfOpenedInThePass) {
    make_solid_pictures("Zelvane_Demo", 6, 200, 150);
    const StartCase cases[] = {
        {"SEQ, remembered position", "%1/pics\n3", 1, 0, 3, 3, 4},
        {"one at a time, folder only", "%1/pics", 0, 0, 3, 2, 3},
        {"position past the end", "%1/pics\r\n9", 1, 0, 3, 1, 2},
        {"film reel on, fitted, second view wraps round", "%1/pics\n5", 1, 1, 4, 5, 1},
        {"last position wraps round", "%1/pics\n6", 0, 0, 1, 1, 2},
        {"folder gone: demo folder, position kept", "%1/gone\n4", 1, 0, 3, 4, 5},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        const FirstPass plain = first_pass(c, false);
        const FirstPass ahead = first_pass(c, true);
        // Both views find their pictures prepared during the splash.
        EXPECT_EQ(taken_in_first_pass, 1);
        EXPECT_EQ(taken_in_second_pass, 1);
        EXPECT_EQ(ahead.count1, c.opened);
        EXPECT_EQ(ahead.second_count1, c.opened_second);
        EXPECT_EQ(ahead.second_count1, plain.second_count1);
        EXPECT_EQ(ahead.count1, plain.count1);
        EXPECT_EQ(ahead.xsize, plain.xsize);
        EXPECT_EQ(ahead.ysize, plain.ysize);
        EXPECT_EQ(ahead.canvas_width, plain.canvas_width);
        EXPECT_EQ(ahead.canvas_height, plain.canvas_height);
        EXPECT_EQ(ahead.img2, plain.img2);
        EXPECT_EQ(ahead.img3, plain.img3);
    }
}

TEST_F(StartForecast, NothingIsForecastWhenTheStartCantBeKnownAndNothingIsWritten) {
    QDir().mkpath(path("empty"));
    struct NoForecast {
        const char* what;
        QByteArray folder_file;  // empty: no settings file
        int randomorder;
    };
    const NoForecast cases[] = {
        {"no settings file, no demo folder", "", 0},
        {"folder gone, no demo folder", "%1/gone\n2", 0},
        {"position no number, no demo folder", "%1/pics\nthree", 0},
        {"folder without files", "%1/empty\n2", 0},
        {"shuffled order", "%1/pics\n2", 1},
    };
    for (const NoForecast& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path("vertical_folder.txt"));
        if (!c.folder_file.isEmpty()) write_folder_file(c.folder_file);
        const QByteArray settings_before = read("vertical_folder.txt");
        new_viewer();
        make_window(*v);
        v->randomorder = c.randomorder;
        EXPECT_TRUE(forecast_first_pictures(*v).empty());
        v->ops.prepare_first_pictures();
        EXPECT_EQ(read("vertical_folder.txt"), settings_before);
        EXPECT_FALSE(QFile::exists(path("para_folder.txt")));
        EXPECT_TRUE(v->filepath.isEmpty());
    }
}
