#pragma once
// A viewer for tests: virtual clock, scripted choosers, a temporary working directory, a
// process control whose exit throws ProgramEnded instead of ending the test program, and
// scripted frames ("at frame N do X").
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

#include "app/wiring.h"
#include "core/viewer.h"
#include "support/scripted_choosers.h"
#include "support/virtual_clock.h"

struct ProgramEnded {
    int status;
};

struct TestScreen {
    QSize size{1920, 1080};
    double refresh_hz = 60;
};

class ViewerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        previous_dir = QDir::currentPath();
        QDir::setCurrent(work.path());
        ProcessControl p;
        p.end_program = [](int status) { throw ProgramEnded{status}; };
        p.fatal_message = [this](const QString&, const QString& text) { fatal_texts << text; };
        p.silence_stdout = [] {};
        p.screen_size = [this] { return screen.size; };
        p.refresh_rate = [this] { return screen.refresh_hz; };
        v = std::make_unique<Viewer>(clock, choosers, std::move(p));
        wire_operations(*v);
        v->pump.before_pump = [this](long frame) {
            watch_frame(frame);
            if (auto it = at_frame.find(frame); it != at_frame.end()) it->second();
            if (each_frame) each_frame();
        };
    }
    void TearDown() override {
        v.reset();
        QDir::setCurrent(previous_dir);
    }

    // Path of a name inside the temporary working directory.
    QString path(const QString& name) const { return work.path() + "/" + name; }
    // Writes `bytes` to a file of the working directory, making its folders.
    void write(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // A folder of n small files named 01.png .. (contents don't matter to the list).
    void make_folder(const QString& folder, int n) const {
        QDir().mkpath(path(folder));
        for (int i = 1; i <= n; ++i)
            write(folder + QString("/%1.png").arg(i, 2, 10, QChar('0')), "x");
    }

    // A folder of n solid pictures 1.png .. n.png, red, blue, yellow, magenta and round again.
    void make_solid_pictures(const QString& folder, int n, int width, int height) const {
        QDir().mkpath(path(folder));
        const Qt::GlobalColor colours[] = {Qt::red, Qt::blue, Qt::yellow, Qt::magenta};
        for (int i = 0; i < n; ++i) {
            QImage image(width, height, QImage::Format_RGB32);
            image.fill(colours[i % 4]);
            ASSERT_TRUE(image.save(path(QString("%1/%2.png").arg(folder).arg(i + 1))));
        }
    }

    // The number of frames run so far, which is the number of the next frame. Every frame of
    // every site counts: the scroll's, the pauses', the waits' (core/frame_schedule.h).
    long frames() const { return v->pump.pumps(); }
    // Runs `action` at the start of the frame `offset` frames from now (0: the next frame).
    void at(long offset, std::function<void()> action) {
        at_frame[frames() + offset] = std::move(action);
    }
    // The frame probe for the scroll's frames alone; the frames of pauses and waits pass it by.
    void on_scroll_frame(std::function<void(double slot, double now)> seen) {
        v->probes.on_frame = [seen = std::move(seen)](double slot, double now, FramePace pace) {
            if (pace == FramePace::scroll) seen(slot, now);
        };
    }
    // Called at the start of every frame, before the script: for fixtures that record each frame
    // as it comes, before any action of the frame has run.
    virtual void watch_frame(long /*frame*/) {}

    QTemporaryDir work;
    QString previous_dir;
    platform::VirtualClock clock;
    platform::ScriptedChoosers choosers;
    TestScreen screen;
    QStringList fatal_texts;
    std::unique_ptr<Viewer> v;
    // The script: at_frame[N] runs at the start of frame N, before the frame's events are
    // delivered, then each_frame when set. A test that sets v->pump.before_pump itself has the
    // script no more.
    std::map<long, std::function<void()>> at_frame;
    std::function<void()> each_frame;
};
