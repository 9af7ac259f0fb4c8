#pragma once
// The image library's warnings (a JPEG's "unknown EXIF resolution unit", a truncated file's
// "premature end of data") are expected on a user's pictures and say nothing the viewer doesn't
// handle already: they are kept off standard error unless asked for. Other programs' and Qt's
// own messages are left as they are.

namespace imaging {

// true: the library's messages go to standard error as the library writes them; false (the
// start): they are dropped. May be called before or after the library starts.
void show_library_messages(bool shown);

}  // namespace imaging
