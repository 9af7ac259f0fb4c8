#pragma once
// The values of `mode`, the size mode: how wide each picture is drawn; its height follows in
// proportion. `mode` stays a plain int, these name its values. The panel labels and the digit
// keys count in another order: " 1 " and key 1 choose size_whole, 2 size_natural, 3
// size_halfway and 4 size_canvas_width.
enum SizeMode : int {
    size_natural = 1,       // the picture's own width, reduced to the canvas width when wider
    size_halfway = 2,       // halfway between its own width and the canvas width; the canvas
                            // width for a picture wider than the canvas
    size_canvas_width = 3,  // the canvas width
    size_whole = 4,         // the whole picture inside the canvas, enlarged or reduced to fit
};
