#pragma once
// Every way the viewer opens a picture file, asked at once, for tests that hold them to one rule.
#include <QSize>
#include <QString>

#include <algorithm>
#include <iterator>
#include <vector>

#include "imaging/picture.h"

namespace open_paths {

using imaging::Picture;

inline std::vector<QSize> quarter_size(int width, int height) {
    return {QSize(std::max(1, width / 4), std::max(1, height / 4))};
}

inline Picture::ViewPlan turned_quarter(int width, int height) {
    Picture::ViewPlan plan;
    plan.quarter_turns = 1;
    plan.turned_sizes = {QSize(std::max(1, height / 4), std::max(1, width / 4))};
    return plan;
}

// How each open path answered for a file; `why` holds every path's reason.
struct Answers {
    int opened = 0;  // of the three paths
    std::vector<QString> why;
};

inline Answers open_every_way(const QString& file) {
    Answers answers;
    QString why[3];
    answers.opened += Picture::open(file, &why[0]).has_value();
    answers.opened += Picture::open_for_sizes(file, quarter_size, &why[1]).has_value();
    answers.opened += Picture::open_for_view(file, turned_quarter, &why[2]).has_value();
    answers.why.assign(std::begin(why), std::end(why));
    return answers;
}

}  // namespace open_paths
