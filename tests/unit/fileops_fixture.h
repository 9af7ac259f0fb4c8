#pragma once
// A started viewer (208 x 180 picture canvas, virtual clock) whose read folder the test fills,
// and a hand that clicks the boxes of the file operations in a scripted order, noting what each
// box showed and what else was on the canvas at that moment.
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <deque>
#include <vector>

#include "core/constants.h"
#include "core/startup.h"
#include "imaging/picture.h"
#include "qt_printers.h"
#include "test_pictures.h"
#include "viewer_fixture.h"

struct SeenBox {
    QString tag;
    QString text;            // the button's text as shown (an "&" once)
    QStringList labels;      // the texts of the labels in it, in order (the result box)
    QRect geometry;          // on the picture canvas
    QStringList other_tags;  // of the other window items then on the canvas
    int quitnow = 0;         // while it waited
    int incr = 0;
    QSize preview;  // the picture of the preview item then shown, if any
};

class FileOpsFixture : public ViewerFixture {
protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        screen.size = {320, 240};
        v->pump.before_pump = [this](long) { click_scripted_box(); };
    }

    // Starts the viewer on `folder` (filled by the test) with the picture at `position` current
    // and shown by itself, scrolling at `incr`.
    void start_on(const QString& folder, int position, int incr = -2) {
        write("vertical_folder.txt", path(folder).toUtf8());
        startup(*v);
        v->count1 = position;
        v->pic_in_img2 = 1;
        v->incr = incr;
        v->outofimagescroll = 0;
        v->setprevfolder = 0;
    }

    // A picture file; its ending names the format unless `format` is given.
    void save_picture(const QString& name, const imaging::Picture& picture,
                      const char* format = nullptr) {
        QDir().mkpath(QFileInfo(path(name)).path());
        if (format) {
            ASSERT_TRUE(picture.to_qimage()->save(path(name), format));
        } else {
            ASSERT_TRUE(picture.save(path(name)));
        }
    }
    imaging::Picture open(const QString& name) const {
        std::optional<imaging::Picture> p = imaging::Picture::open(path(name));
        return p ? *p : imaging::Picture();
    }
    // Every name in a folder of the working directory, hidden ones too.
    QStringList names(const QString& folder) const {
        return QDir(path(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

    // The next box to click is the first of `clicks` (by tag; save_question_tag saves,
    // cancel_question_tag cancels). A box with another tag is not clicked.
    std::deque<QString> clicks;
    std::vector<SeenBox> seen;
    // Runs right before the click; when it returns true, it has taken the box's turn and the box
    // is not clicked (it may be gone by then).
    std::function<bool(const SeenBox&)> on_box;

private:
    void click_scripted_box() {
        if (v->canvas == nullptr || v->stall != Stall::waiting) return;
        // A box that the script doesn't expect is a failure, and is clicked all the same: a
        // test must never wait for ever.
        QString tag = clicks.empty() ? QString() : clicks.front();
        if (tag.isEmpty() || v->canvas->find_withtag(tag).empty()) {
            for (const char* any : {warning_tag, message_tag, renewed_tag, cancel_question_tag})
                if (!v->canvas->find_withtag(any).empty()) {
                    ADD_FAILURE() << "an unexpected box: " << any << ", expected "
                                  << (tag.isEmpty() ? "none" : tag.toStdString());
                    clicks.push_front(tag = any);
                    break;
                }
        }
        if (tag.isEmpty()) return;
        const std::vector<platform::ItemId> items = v->canvas->find_withtag(tag);
        if (items.empty()) return;
        QWidget* widget = v->canvas->window_widget(items.front());
        auto* button = qobject_cast<QPushButton*>(widget);
        if (!button) button = widget->findChild<QPushButton*>();
        ASSERT_NE(button, nullptr) << tag.toStdString();
        SeenBox box{tag,     QString(button->text()).replace("&&", "&"),
                    {},      widget->geometry(),
                    {},      v->quitnow,
                    v->incr, {}};
        for (QLabel* label : widget->findChildren<QLabel*>()) box.labels << label->text();
        for (const char* other : {message_tag, save_question_tag, cancel_question_tag, warning_tag,
                                  renewed_tag, saved_preview_tag}) {
            if (tag == QString::fromUtf8(other)) continue;
            if (!v->canvas->find_withtag(other).empty()) box.other_tags << other;
        }
        if (const auto previews = v->canvas->find_withtag(saved_preview_tag); !previews.empty()) {
            auto* label = qobject_cast<QLabel*>(v->canvas->window_widget(previews.front()));
            if (label) box.preview = label->pixmap().size();
        }
        seen.push_back(box);
        clicks.pop_front();
        if (on_box && on_box(box)) return;
        button->click();
    }
};
