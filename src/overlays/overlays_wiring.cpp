/*
 * Binds the overlay functions to slots of v.ops, so that callers reach them through that table.
 * The lambdas hold the Viewer by reference: it must outlive the slots and stay at its address.
 */
#include "overlays/overlays_wiring.h"

#include "core/viewer.h"
#include "overlays/crop.h"
#include "overlays/film_reel.h"
#include "overlays/rotation.h"
#include "overlays/subwin.h"
#include "overlays/thumbnail.h"

void wire_overlays(Viewer& v) {
    Operations& o = v.ops;
    o.create_subwin = [&v] { create_subwin(v); };
    o.bindRisaizu = [&v] { bindRisaizu(v); };
    o.map_crop = [&v] { map_crop(v); };
    o.make_thumbnail = [&v](const imaging::Picture& source) { make_thumbnail(v, source); };
    o.rotateimage = [&v] { rotateimage(v); };
    o.display_reel = [&v] { display_reel(v); };
    o.reel_advance = [&v] { reel_step(v); };
    o.film_reel_on = [&v] { film_reel_on(v); };
}
