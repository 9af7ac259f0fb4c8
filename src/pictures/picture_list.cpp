#include "pictures/picture_list.h"

#include <algorithm>
#include <utility>

#include "core/view_restart.h"
#include "core/viewer.h"
#include "pictures/folder_listing.h"
#include "pictures/picture_opener.h"
#include "pictures/settings_files.h"
#include "pictures/start_forecast.h"

namespace {

// Every read of a folder for the list comes past here.
void note_listing(const Viewer& v, const QString& folder) {
    if (v.probes.on_folder_listed) v.probes.on_folder_listed(folder);
}

}  // namespace

void list_start_folder_ahead(Viewer& v) {
    if (v.setprevfolder != 1) return;
    const QString folder = choose_start_folder(v).folder;
    note_listing(v, folder);
    v.start_listing = list_folder_to_keep(folder);
}

void readfile(Viewer& v) {
    // Start-up's listing is of use to this listing alone; later ones would find it stale.
    std::optional<KeptListing> ahead = std::exchange(v.start_listing, std::nullopt);
    if (v.setprevfolder != 1) return;

    v.name = QStringList{sentinel_entry};
    v.count = 0;
    v.count1 = 0;
    std::optional<FolderListing> listing =
        ahead ? take_if_unchanged(std::move(*ahead), v.filepath) : std::nullopt;
    // A folder that can't be listed (removed, no permission) shows like one without files.
    if (!listing) {
        note_listing(v, v.filepath);
        listing = list_folder(v.filepath);
    }
    v.files = listing ? std::move(listing->entries) : QStringList{};
    if (listing) {
        v.count = static_cast<int>(listing->files.size());
        listing->files.prepend(sentinel_entry);  // a large folder's names are moved, not copied
        v.name = std::move(listing->files);
    }

    if (v.count == 0) {
        // Returns once a folder with files has been chosen and listed by a nested readfile.
        v.ops.go_exception();
    }
    if (v.randomorder == 1) shuffle(v);
    // The pass after a new listing waits for its first picture: its preparation starts now,
    // while the settings are written and the running scroll ends. Not at start-up, whose
    // pictures are asked for during the splash, for the canvas the first pass sizes them for.
    if (!v.first_pass) {
        if (const std::optional<int> first = next_pass_first_position(v))
            prepare_position_soon(v, *first, 0);
    }
    write_folder(v);  // a failure changes nothing here
    v.img4_matrix.assign(static_cast<std::size_t>(v.matrix_count_w), ThumbnailCacheRow{});
    v.renzokuinit = 1;
    v.outofimagescroll = 1;
}

void shuffle(Viewer& v) {
    QStringList entries = v.name.mid(1);
    std::shuffle(entries.begin(), entries.end(), v.random_engine);
    v.randomname = QStringList{sentinel_entry} + entries;
}

void select_image(Viewer& v) {
    restart_view_at_picture_in_view(v);

    const std::optional<QString> chosen =
        v.choosers.choose_file(v.root, QStringLiteral("Select Image"), v.filepath);
    if (!chosen) return;

    v.image_file_name = *chosen;
    v.count += 1;
    // The sentinel keeps index 0 even while no position is chosen yet.
    const qsizetype at = std::max(v.count1, 1);
    v.name.insert(std::min(at, v.name.size()), *chosen);
    v.randomname.insert(std::min(at, v.randomname.size()), *chosen);
    v.area_count1 = 0;
}
