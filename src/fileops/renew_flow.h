#pragma once
// "Renew": a picture file that the user picks (R) is replaced by the picture under the view,
// turned and cut as shown. The file keeps R's stem and takes the extension, and so the format,
// of the picture under the view.
//
// No failure costs the user R: the new picture is written completely (temporary file, flushed)
// before R goes, and R replaced in place is replaced in one rename. A new name that belongs to
// another file than R is replaced only after the user says so in a question naming it, and only
// when R can be removed by the file system's rules. Any failure shows the save failure box and
// leaves R, and every other file, as it was; a removal of R that fails all the same once that
// other file is replaced is said in the result box, which names R.
struct Viewer;

void rewrite_image(Viewer& v);
