// What every end-to-end journey needs: a scratch working directory, the viewer process, and the
// X display driven through xdotool and photographed through ImageMagick's import.
// The display comes from DISPLAY (tests/e2e/run starts a private one); the binary from ZELVANE_BIN
// and the repository from ZELVANE_SOURCE.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

namespace e2e {

struct Rgb {
    int r;
    int g;
    int b;
};

// The client area's size. Its place on the screen is left out: under a reparenting window manager
// xdotool reports it shifted by the frame, and every helper here works in client coordinates.
struct Geometry {
    int width = 0;
    int height = 0;
};

QString viewer_binary();
QString source_dir();

// A fresh temporary directory, removed at the end of the test.
class WorkDir {
public:
    WorkDir();
    bool valid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Copies a file or a whole folder (recursively) from SOURCE to NAME inside this directory.
    bool copy_in(const QString& source, const QString& name) const;
    bool write_file(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir dir_;
};

// The viewer started in a working directory; killed on destruction if it still runs.
class Viewer {
public:
    ~Viewer();
    bool start(const QString& working_dir, const QStringList& arguments = {});
    // Before start: another program than the built viewer (an installed one), and the
    // environment it gets (the test's own by default).
    void use_program(const QString& program) { program_ = program; }
    void set_environment(const QProcessEnvironment& environment) {
        process_.setProcessEnvironment(environment);
    }
    // The exit status once the process ended normally within TIMEOUT_MS; nothing if it is still
    // running, crashed or was killed.
    std::optional<int> wait_for_exit(int timeout_ms);
    void kill();
    // Sends the signal NUMBER to the running viewer; false when it doesn't run.
    bool send_signal(int number);
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }  // 0 when it does not run
    QString output() const;  // stdout and stderr so far, for failure messages

private:
    QTemporaryDir log_dir_;
    QProcess process_;
    QString program_;  // empty: the built viewer
};

// Runs PROGRAM with ARGUMENTS and returns its stdout when it ends with status 0 within TIMEOUT_MS.
std::optional<QByteArray> run_tool(const QString& program, const QStringList& arguments,
                                   int timeout_ms = 10000);

// The first visible window whose title is exactly TITLE, polled until TIMEOUT_MS.
std::optional<QString> wait_for_window(const QString& title, int timeout_ms);
bool window_exists(const QString& window);
std::optional<Geometry> window_geometry(const QString& window);
// Polls until the window's client area is WIDTH x HEIGHT (the window manager may resize late).
std::optional<Geometry> wait_for_size(const QString& window, int width, int height, int timeout_ms);

// Input goes to the window after it has the focus, through the XTEST extension, so the viewer
// sees the same events as from a real keyboard and mouse.
bool activate(const QString& window);
bool press_key(const QString& window, const QString& key);  // xdotool key names: "space", "Escape"
bool type_text(const QString& window, const QString& text);
bool click(const QString& window, int x, int y, int button = 1);  // client-relative point
// Left button pressed at (X0, Y0), moved through the middle to (X1, Y1) and released there.
// No point may be where the pointer is already.
bool drag(const QString& window, int x0, int y0, int x1, int y1);
// The window manager's close request (openbox's Alt+F4), as the title bar's close button sends.
bool request_close(const QString& window);
// The pointer moved onto a client-relative point, without a click. No point may be where the
// pointer is already: a move to there generates nothing.
bool move_pointer(const QString& window, int x, int y);
// The window's client area resized through the window manager, as a drag of its corner does.
bool resize_window(const QString& window, int width, int height);

std::optional<QImage> screenshot_root();
// The client area of WINDOW as it shows on the screen (child windows and anything lying over it
// included); pixel (0, 0) is the client's top left corner.
std::optional<QImage> screenshot_window(const QString& window);

bool colour_near(QRgb pixel, Rgb expected, int tolerance);

// A box of screen pixels; its edges are inside it.
struct PixelBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    bool empty() const { return right < left; }
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The bounding box of the pixels of SHOT inside WITHIN that are within TOLERANCE of COLOUR; empty
// when there are none.
PixelBox colour_box(const QImage& shot, Rgb colour, const PixelBox& within, int tolerance);

// The share (0..1) of pixels in the box centred at (CX, CY) that are near EXPECTED.
double share_near(const QImage& image, int cx, int cy, int half_width, int half_height,
                  Rgb expected, int tolerance);

std::optional<QByteArray> read_bytes(const QString& path);

constexpr int kPollMs = 50;  // how often a state is looked at while it is awaited

// Asks PREDICATE every POLL_MS until it holds, and once more when TIMEOUT_MS have passed; true
// when it held. Every awaited state is polled with it, so a journey waits as long as the viewer
// takes and no longer.
bool wait_until(const std::function<bool()>& predicate, int timeout_ms, int poll_ms = kPollMs);

// Milliseconds-sleep without an event loop: for the journeys that mean elapsed time itself.
void pause_ms(int ms);

}  // namespace e2e
