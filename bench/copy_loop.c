/* The floor of a steady scroll: one view of pixels copied per frame period, each frame waited
 * for as the viewer waits (sleep to shortly before the slot on the monotonic clock with the least
 * timer slack, then spin to the first reading past it), on the same cumulative schedule. The
 * viewer's CPU while it scrolls is compared with this loop's, measured at the same time.
 *
 *   copy_loop [--seconds S] [--width W --height H] [--spin-margin-ms M]
 *
 * Prints the loop's CPU per wall time, how late it left its waits (p99, max, frames later
 * than one period), and the monotonic clock's readings at its start and end (seconds), so that
 * a measurement of another process can be cut to the same stretch of time. The copy reads a source one view taller than the view and moves down it a
 * row a frame, as a picture scrolling by at one pixel a frame.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>

#define BYTES_PER_PIXEL 4
#define DEFAULT_SECONDS 60.0
#define DEFAULT_WIDTH 1248 /* the picture canvas of the viewer's start size on 1920 x 1080 */
#define DEFAULT_HEIGHT 810
#define FRAME_PERIOD_SECONDS (1.0 / 60.0)
/* The viewer's defaults (src/platform/clock.h and clock.cpp): the stretch spun, the least sleep. */
#define DEFAULT_SPIN_MARGIN_MS 0.2
#define SLEEP_THRESHOLD_SECONDS 0.0005
#define LATE_BIN_SECONDS 1e-5 /* lateness counted to a hundredth of a millisecond */
#define LATE_BINS 200000      /* up to two seconds */

static double now_seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static double cpu_seconds(void) {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
           (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6;
}

static void sleep_until(double wake) {
    struct timespec at;
    at.tv_sec = (time_t)wake;
    at.tv_nsec = (long)((wake - (double)at.tv_sec) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL) != 0) {
    }
}

static void wait_until(double deadline, double spin_margin) {
    if (deadline - now_seconds() > spin_margin + SLEEP_THRESHOLD_SECONDS)
        sleep_until(deadline - spin_margin);
    while (now_seconds() <= deadline) {
    }
}

/* The nearest-rank percentile of the lateness counted in `bins`, seconds (the middle of its bin). */
static double late_percentile(const unsigned* bins, long count, long percent) {
    long rank = (count * percent + 99) / 100;
    if (rank < 1) rank = 1;
    long seen = 0;
    for (long bin = 0; bin < LATE_BINS; ++bin) {
        seen += bins[bin];
        if (seen >= rank) return ((double)bin + 0.5) * LATE_BIN_SECONDS;
    }
    return LATE_BINS * LATE_BIN_SECONDS;
}

static void usage(void) {
    fprintf(stderr, "usage: copy_loop [--seconds S] [--width W --height H] [--spin-margin-ms M]\n");
    exit(2);
}

int main(int argc, char** argv) {
    double seconds = DEFAULT_SECONDS, spin_margin_ms = DEFAULT_SPIN_MARGIN_MS;
    long width = DEFAULT_WIDTH, height = DEFAULT_HEIGHT;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 >= argc) usage();
        if (strcmp(argv[i], "--seconds") == 0) {
            seconds = atof(argv[++i]);
        } else if (strcmp(argv[i], "--width") == 0) {
            width = atol(argv[++i]);
        } else if (strcmp(argv[i], "--height") == 0) {
            height = atol(argv[++i]);
        } else if (strcmp(argv[i], "--spin-margin-ms") == 0) {
            spin_margin_ms = atof(argv[++i]);
        } else {
            usage();
        }
    }
    if (seconds <= 0 || width < 1 || height < 1 || spin_margin_ms < 0) usage();

    const size_t row_bytes = (size_t)width * BYTES_PER_PIXEL;
    const size_t view_bytes = row_bytes * (size_t)height;
    unsigned char* source = malloc(2 * view_bytes);
    unsigned char* view = malloc(view_bytes);
    unsigned* late_bins = calloc(LATE_BINS, sizeof *late_bins);
    if (!source || !view || !late_bins) {
        fprintf(stderr, "copy_loop: out of memory\n");
        return 1;
    }
    for (size_t i = 0; i < 2 * view_bytes; ++i) source[i] = (unsigned char)(i * 7);
    memset(view, 0, view_bytes);

    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    const double spin_margin = spin_margin_ms / 1000;
    const double start_wall = now_seconds();
    const double start_cpu = cpu_seconds();
    long frames = 0, late_frames = 0;
    double max_late = 0;
    unsigned checksum = 0;
    for (;;) {
        memcpy(view, source + (size_t)(frames % height) * row_bytes, view_bytes);
        checksum += view[(size_t)frames % view_bytes];
        const double slot = start_wall + FRAME_PERIOD_SECONDS * (double)(frames + 1);
        wait_until(slot, spin_margin);
        const double late = now_seconds() - slot;
        frames += 1;
        if (late > FRAME_PERIOD_SECONDS) late_frames += 1;
        if (late > max_late) max_late = late;
        long bin = (long)(late / LATE_BIN_SECONDS);
        if (bin < 0) bin = 0;
        if (bin >= LATE_BINS) bin = LATE_BINS - 1;
        late_bins[bin] += 1;
        if (slot - start_wall >= seconds) break;
    }
    const double wall = now_seconds() - start_wall;
    const double cpu = cpu_seconds() - start_cpu;

    const double p50_late = late_percentile(late_bins, frames, 50);
    const double p99_late = late_percentile(late_bins, frames, 99);
    fprintf(stderr, "copy_loop: %.1f s, %ldx%ld, spin margin %.2f ms (checksum %u)\n", wall, width,
            height, spin_margin_ms, checksum);
    printf("frames: %ld\n", frames);
    printf("late_frames: %ld\n", late_frames);
    printf("p50_late_ms: %.3f\n", p50_late * 1000);
    printf("p99_late_ms: %.3f\n", p99_late * 1000);
    printf("max_late_ms: %.3f\n", max_late * 1000);
    printf("cpu_per_wall: %.4f\n", cpu / wall);
    printf("start_s: %.6f\n", start_wall);
    printf("end_s: %.6f\n", start_wall + wall);
    free(source);
    free(view);
    free(late_bins);
    return 0;
}
