#pragma once
// Inside the image layer only: the pictures a view asks for, made from the decoded pixels of a
// file (decoded in full or at a reduced scale).
#include <QSize>
#include <optional>
#include <vector>

#include "imaging/file_identity.h"
#include "imaging/picture.h"

namespace imaging {

// Each size of `sizes`, from `decoded` or from a larger one of them that is at least twice as
// large each way. Nothing when a resize fails.
std::optional<std::vector<Picture>> resizes_of(const Picture& decoded,
                                               const std::vector<QSize>& sizes, QString* why);

// The one size from which every size of `sizes` can be made: the largest, where it is at least as
// large each way as every other. Nothing where there is no such size.
std::optional<QSize> covering_size(const std::vector<QSize>& sizes);

// covering_size() of the sizes of the stored picture that the plan asks of its decode; nothing
// where the plan needs the decode itself (it cuts a box from it).
std::optional<QSize> covering_size(const Picture::ViewPlan& plan);

// The size of a stored picture that a decode must cover for every size of the plan.
QSize needed_for(QSize stored, const Picture::ViewPlan& plan);

// The picture open_for_view gives, from `decoded`, for the file `path` of the `stored` size,
// which has `identity`. Nothing when a resize, turn or cut of the decoded pixels fails.
std::optional<Picture> for_view(const QString& path, const FileIdentity& identity, QSize stored,
                                const Picture& decoded, const Picture::ViewPlan& plan,
                                QString* why);

}  // namespace imaging
