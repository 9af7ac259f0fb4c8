#pragma once
// The one record of shared run-time state. Exactly one instance lives for the whole process
// (made in main); every operation of the viewer reads and writes it. Fields carry the names that
// the rest of the program uses for them; each has its start value and unit here.
//
// Several of the record's names, and of the operations', are Japanese words in Latin letters:
//
//   word       meaning          in the names
//   renzoku    continuous       renzokumode (SEQ mode: pictures joined into one strip),
//                               renzokuinit (start a new strip), renzokubutton (the SEQ control)
//   zentai     whole            the sub-window, which shows the whole current picture small:
//                               zentai_mode, zentai_show, the canvas tag "zentai"; zentaih and
//                               zentaiv are its left (horizontal) and top (vertical) place
//   Risaizu    resize           the crop selection dragged on the sub-window: Risaizumode to
//                               Risaizumode4 (its hand-over flags), bindRisaizu (binds the drag)
//   gazou      picture          gazou, the slots of the working copy of the current picture
//   kaeru      replace          renew a saved picture: button_kaeru
//   kesu       erase            delete pictures: button_kesu
//   kako       past, earlier    a value kept from before: img0_kako (the uncropped copy of a
//                               cropped picture), kako_incr (incr saved while a save runs)
//   waru       divide           warusize, picture width divided by canvas width
//
// Other shorthand: eng1jp0 and prev_top1bot0 name their values (1 English, 0 Japanese; 1 upper
// picture, 0 lower); a handler with the suffix 2 or _2 is the key's twin of the button handler
// without it (sbutton2 of sbutton, mode_2 of mode1 to mode4); w6button builds the panel widget
// button6; "uno" is the canvas tag of the panel.
#include <QFrame>  // whole: frame is a QPointer, which is assigned everywhere
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "core/hand_over_states.h"
#include "core/size_mode.h"
#include "core/strip_image.h"
#include "imaging/picture.h"
#include "platform/canvas.h"

class QWidget;
class QSlider;
class QPushButton;
class QLabel;

// One row of the thumbnail cache: picture index, left, top, drawable (index 0 = empty row).
struct ThumbnailCacheRow {
    int index = 0;
    int left = 0;
    int top = 0;
    platform::Drawable drawable;
};

inline constexpr int www = 8;  // thumbnail cache rows
inline constexpr int hhh = 4;  // cells per row (index, left, top, drawable)

// clang-format off
struct viewer_state {
    // --- Picture list and position -------------------------------------------------------
    QStringList name{"nonsense"};        // entries, 1-based; element 0 is the sentinel
    QStringList randomname{"nonsense"};  // shuffled copy of name, same layout
    int count = 0;                       // number of entries after the sentinel
    int count1 = 0;                      // current position, 1..count; 0 = none chosen yet
    int past_count1 = 0;                 // count1 of the last view built
    int count1x = 0;                     // picture under the middle of the view (find_current_count1)
    int randomorder = 0;                 // 1 = positions index randomname
    QString filepath;                    // read folder
    QString write_folder_path;           // save folder
    QStringList files;                   // last raw listing of the read folder
    QString prevfolder;                  // read folder of the last picture opened after a (re-)read
    int setprevfolder = 1;               // 1 = a (re-)read of the read folder is pending
    int initialfolderon = 1;             // 1 until the first read-folder chooser has run
    QString cwd;                         // working directory at start: base of the settings files
    QString folder = "vertical_folder.txt";  // file name of the folder-and-position file
    QString verticalfolder;              // full path of that file
    QString parafolder;                  // full path of the language file
    QString image_file_name;             // full path last chosen with "Select Image"

    // --- Current picture and scrolled image ----------------------------------------------
    imaging::Picture img0;                 // current picture as opened (rotated and cropped in place)
    std::array<imaging::Picture, 4> gazou; // slot 1: working copy of img0; other slots unused
    StripImage img2;                       // the image that is scrolled (strip or single picture)
    imaging::Picture img3;                 // the working copy fitted inside the picture canvas
    int xsize = 526;                       // display width of the current picture, pixels
    int ysize = 526;                       // display height, pixels
    double warusize = 2;                   // picture width / canvas_width, at least 1
    platform::ItemId can1 = 0;             // picture item on the picture canvas (tag "picture")
    platform::Drawable image_data;         // drawable shown by can1

    // --- Strip geometry (SEQ mode) ---------------------------------------------------------
    int pic_in_img2 = 1;              // 1 = img2 holds one picture, 2 = two joined at img2_border
    int img2_border = 0;              // row of img2 where the lower picture's band begins
    int border = 0;                   // height of the newest picture's band in img2; 0 = one centred picture
    StripImage previous_img1;         // kept band of the previous strip
    imaging::Picture resized_img1;    // newest picture at display size
    double crop_height = 0;           // row of img2 at the top edge of the view, pixels (fractional)
    double crop_height2 = 0;          // crop_height + canvas_height
    int prev_top1bot0 = 1;            // 1 = middle of the view was in the upper picture at the last frame

    // --- Scroll, direction and pacing ------------------------------------------------------
    int incr = -1;            // scroll step, pixels per frame; <= 0 moves the picture up
    int previous_incr = -1;   // incr with which the current strip was built
    int pre_incr = -1;        // incr saved by stop and by a crop drag
    int still_mode = 0;       // 1 while stopped by the stop control
    int toggletime = 0;       // 1 = fast: frames do not wait for their slot
    double sleep_time = 1.0 / 30;  // frame period, seconds
    int timecount = 0;        // frame number in the schedule
    double elapsetime = 0;    // offset of the current frame's slot from start_time, seconds
    double start_time = 0;    // clock reading when the schedule started, seconds
    int initscroll = 0;       // 0 = restart the schedule at the next frame
    int in_image_scroll = 0;  // 1 while the scroll engine runs
    double wheel = 0;         // pending extra displacement from the wheel, pixels
    int wheel_incr = 0;       // step saved when a wheel move passed an end
    WheelHandOver wheel_incr_enabled = WheelHandOver::none;  // wheel hand-over state
    int outofimagescroll = 0;    // 1 = the running scroll and sleeploop return

    // --- Mode flags ----------------------------------------------------------------------
    int renzokumode = 1;     // SEQ mode: 1 = consecutive pictures joined into one strip
    int renzokuinit = 1;     // 1 = the next SEQ build starts a new strip
    int mode = size_canvas_width;  // size mode, one of SizeMode
    int zentai_mode = 1;     // sub-window on
    int zentai_show = 0;     // 1 = redraw the sub-window at the next frame
    int film_reel_mode = 0;  // film reel on
    int fullscreen = 0;      // window in full screen
    int display = 0;         // control panel shown
    int ghelp = 0;           // help mode on
    int eng1jp0 = 1;         // 1 = English texts, 0 = Japanese

    // --- Window and canvas geometry --------------------------------------------------------
    QWidget* root = nullptr;                 // top-level window
    platform::Canvas* canvas_zero = nullptr; // outer canvas
    platform::Canvas* canvas = nullptr;      // picture canvas: everything is drawn here
    platform::Canvas* canvas_left = nullptr; // side canvases of the film reel
    platform::Canvas* canvas_right = nullptr;
    // The picture canvas counts in screen pixels: canvas_width, canvas_height, their halves and
    // every picture size, offset and strip row are screen pixels at screen_ratio screen pixels
    // to a logical pixel. The outer sizes, the side canvases and the film reel are logical.
    double screen_ratio = 1;       // screen pixels to a logical pixel of the picture canvas
    int canvas_width = 0;          // picture canvas, screen pixels
    int canvas_height = 0;
    int canvas_width2 = 0;         // int(canvas_width / 2); non-SEQ: left offset centring img2
    int canvas_height2 = 0;        // int(canvas_height / 2); the space key's jump
    int canvas_width3 = 0;         // left offset centring img3
    int canvas_width_initial = 0;  // outer canvas width, logical: every rebuild starts from it
    double canvas_ratio = 0;       // outer width / height
    double width_scale = 0;        // side-canvas share of the outer width (0.08 or 0.07)
    int canvas_width_side = 0;     // side-canvas width, pixels
    int reel_width = 0;            // film-reel square pitch, pixels
    int canvas_height_top = 0;     // film-reel band: -int(0.3 x outer height), logical
    int canvas_height_bot = 0;     //                 int(1.3 x outer height)
    std::vector<platform::ItemId> reel_list_l;  // film-reel squares, top to bottom
    std::vector<platform::ItemId> reel_list_r;

    // --- Sub-window and thumbnail ---------------------------------------------------------
    imaging::Picture img4;                  // thumbnail of the current picture
    platform::Drawable img4_data;           // its drawable
    int zentaih = 0;                        // thumbnail left: canvas_width - 11 - width
    int zentaiv = 0;                        // thumbnail top: canvas_height - 11 - height
    int matrix_count_w = www;               // cache rows
    int matrix_count_h = hhh;               // cells per row
    std::vector<ThumbnailCacheRow> img4_matrix = std::vector<ThumbnailCacheRow>(www);
    int matrix_count1_h = 0;                // next cache row to write
    platform::ItemId label4 = 0;            // thumbnail item (tag "zentai")

    // --- Crop ------------------------------------------------------------------------------
    int area_count1 = 0;   // picture the crop applies to; 0 = no crop
    int rx0 = 0, ry0 = 0, rx1 = 0, ry1 = 0;  // crop box in picture pixels
    int startX = 0, startY = 0, curX = 0, curY = 0;  // crop rectangle corners on the canvas
    int press_startX = 0, press_startY = 0, motion_curX = 0, motion_curY = 0;  // drag state
    int prev_startX = 0, prev_startY = 0, prev_curX = 0, prev_curY = 0;
    int pressevent = 0;            // 1 while a crop press lasts
    platform::ItemId area = 0;     // crop rectangle item
    int Risaizumode = 0;   // crop release with a new rectangle: map and crop
    int Risaizumode2 = 0;  // thumbnail from the uncropped picture
    int Risaizumode3 = 0;  // SEQ stepping takes a single step
    int Risaizumode4 = 0;  // crop release on the picture already cropped

    // --- Rotation --------------------------------------------------------------------------
    int rotatecount = 0;             // quarter turns clockwise, 0..3
    int rotatecount1 = 0;            // picture the rotation applies to
    int previous_rotatecount1 = -1;  // picture turned by the last rotate command

    // --- Control panel, help and language ----------------------------------------------------
    // Panel container on the picture canvas; null once the container is gone, whichever way.
    QPointer<QFrame> frame;
    QWidget *button1 = nullptr, *button2 = nullptr, *button3 = nullptr, *button4 = nullptr,
            *button5 = nullptr, *button6 = nullptr, *button8 = nullptr, *button9 = nullptr,
            *buttona = nullptr, *buttoncn = nullptr, *buttoncount1 = nullptr,
            *buttonej = nullptr, *buttonhp = nullptr, *buttoni6 = nullptr, *buttonp1 = nullptr,
            *buttonreel = nullptr, *buttonrotate = nullptr, *buttons = nullptr,
            *buttonwa = nullptr, *buttonws = nullptr, *buttonwz = nullptr,
            *button_kaeru = nullptr, *button_kesu = nullptr, *button_save = nullptr,
            *write1_button = nullptr, *mbutton1 = nullptr, *mbutton2 = nullptr,
            *mbutton3 = nullptr, *mbutton4 = nullptr;
    QString arrow_up = "▲";
    QString arrow_up3 = "△";
    QString arrow_down = "▼";
    QString arrow_down3 = "▽";
    QString square = "□";

    // --- Modal waits and exit ------------------------------------------------------------------
    Stall stall = Stall::waiting;  // while a click-to-continue box waits; its click ends the wait
    int quitnow = 0;          // 1 while a box of the save or renew flow waits
    int getoutofprogram = 0;  // 1 = the display loop ends the program at its next pass
    int emergencyquit = 0;    // 1 = Escape or close came in the present pass

    // --- Hand-over flags ---------------------------------------------------------------------
    // Handlers never build a view: they change fields, raise these flags and raise
    // outofimagescroll; the display loop reads them in its fixed order and clears them.
    //
    // flag                  raised by                                  consumed by / cleared by
    // outofimagescroll      every handler that changes what is shown;  scroll engine and sleeploop
    //                       the scroll engine at a strip end reached    return; go-back handlers test
    //                       by the wheel in SEQ mode                    it / loop, once the picture
    //                                                                   of the next view is open
    // count1disable         handlers that set count1 themselves (go-   loop: no stepping / loop,
    //                       next, go-back, slider, size modes, rotate,  right after the stepping;
    //                       film reel, full screen, select image,       the rotation step
    //                       save, renew, crop release)
    // renzokuinit           the count1disable handlers, readfile, a     strip composer / loop, after
    //                       resize in SEQ mode; the loop after a        every SEQ build and in every
    //                       rotation or a new crop                      non-SEQ pass
    // disablegonextpicture  go-next and go-back in SEQ mode             loop: no direction walk / loop
    // scalecommand          position slider                             loop / loop
    // gonextcommand,        go-next, go-back                            loop: reconciliations / loop
    //   gobackcommand
    // gonext2               loop (direction change in SEQ mode)         loop: double step / loop
    // fromreel              window resize, film-reel toggle             loop: canvases rebuilt, panel
    //                                                                   redrawn / loop
    // folder_renewed        read-folder chooser                         loop: read-folder button
    //                                                                   rebuilt / loop
    // getoutofprogram       quit button, Escape, window close           loop: exit / never
    // emergencyquit         Escape, window close                        those handlers: a second
    //                                                                   request ends at once / loop,
    //                                                                   at the start of every pass
    // Risaizumode           crop release with a new rectangle           loop: map and crop / loop;
    //                                                                   crop release when too small
    // Risaizumode2          crop release; the loop when it crops        loop: thumbnail from the
    //                                                                   uncropped picture / loop
    // Risaizumode3          loop, when it maps a new crop               loop: single SEQ step / loop;
    //                                                                   crop release elsewhere
    // Risaizumode4          crop release on the cropped picture         loop: keep the thumbnail when
    //                                                                   the direction changed / loop
    // zentai_show           loop (every pass with the sub-window on),   scroll engine: redraw /
    //                       sub-window toggles, click on the picture    scroll engine
    // wheel_incr_enabled    scroll engine                               scroll engine; loop (past_
    //                                                                   picture_end, non-SEQ) / loop
    //                                                                   (to none); engine
    // configevent           resize handler (resized), full-screen       resize handler
    //                       toggles (full_screen)
    int count1disable = 0;
    int disablegonextpicture = 0;
    int scalecommand = 0;
    int gonextcommand = 0;
    int gobackcommand = 0;
    int gonext2 = 0;          // 0, +2 or -2: double step after a direction change
    int fromreel = 0;
    int folder_renewed = 0;
    ConfigEvent configevent = ConfigEvent::none;
};
// clang-format on
