#pragma once
// Fills the operation slots of the overlays: sub-window, thumbnail, crop, rotation, film reel.
struct Viewer;

void wire_overlays(Viewer& v);
