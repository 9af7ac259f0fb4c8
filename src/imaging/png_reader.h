#pragma once
// Inside the image layer only: libpng reading a PNG's rows and the file to its end chunk, every
// row held to the damage rules of damage_checks.h as it is read.
#include <QString>
#include <memory>

#include "imaging/picture_file.h"

namespace imaging {

class PngReader {
public:
    // What the rows are read for.
    enum class Rows {
        // Checked only: any layout, interlaced included.
        checked,
        // Handed over as the image library's loader makes them: palette and transparency chunk
        // to colour and alpha, grey of 1, 2 or 4 bits to 8, 16 bits in the machine's byte order.
        // Interlaced files are not read so (their rows come whole only after the last pass).
        as_loader,
    };

    // The reader of `file` with its header read; nullptr, with the damage in `why`, when the
    // header can't be read.
    static std::unique_ptr<PngReader> open(const PictureFile& file, Rows rows, QString* why);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    int width() const;
    int height() const;
    bool interlaced() const;
    // Of the rows handed over (as_loader): bands, and bytes a band (1 or 2).
    int bands() const;
    int band_bytes() const;

    // Reads the next row into `pixels` (width x bands x band_bytes bytes); as_loader only.
    // False once the file shows damage.
    bool read_row(unsigned char* pixels);
    // Reads every row not read yet and the file to its end chunk. False once it shows damage.
    bool finish();
    // What is wrong with the file, empty while nothing is.
    const QString& damage() const;

    struct State;

private:
    explicit PngReader(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace imaging
