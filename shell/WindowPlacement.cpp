/*
 * Works out where a window's top-left corner goes from a WINDOWPOS code. A table picks start,
 * centre or end for each axis, and placeAlong turns that choice into an offset within the work
 * area.
 */
#include "shell/WindowPlacement.h"

namespace tomelet {
namespace {

enum class Edge { Start, Centre, End };

// With a work length of 1024 and a window of 301, the centre gives 512 - 150 = 362 and the end
// gives 723. The end is negative when the window is longer than the work area.
int placeAlong(Edge edge, int workLength, int windowLength) {
    switch (edge) {
    case Edge::Start:
        return 0;
    case Edge::End:
        return workLength - windowLength;
    case Edge::Centre:
        break;
    }
    return workLength / 2 - windowLength / 2;
}

} // namespace

WindowPoint placeWindow(std::int32_t windowPosition, int workWidth, int workHeight, int windowWidth,
                        int windowHeight) {
    // A 200x100 window lands at (-199, -99), so only its bottom-right pixel stays on the work
    // area.
    if (windowPosition == 9 || windowPosition == 10) return {1 - windowWidth, 1 - windowHeight};
    struct Edges {
        Edge horizontal;
        Edge vertical;
    };
    // Indexed by the code: 0 is centred, 1 and 2 are top and bottom centre, 3 to 5 are the left
    // edge (top, middle, bottom), and 6 to 8 are the right edge.
    static constexpr Edges Table[] = {
        {Edge::Centre, Edge::Centre}, {Edge::Centre, Edge::Start}, {Edge::Centre, Edge::End},
        {Edge::Start, Edge::Start},   {Edge::Start, Edge::Centre}, {Edge::Start, Edge::End},
        {Edge::End, Edge::Start},     {Edge::End, Edge::Centre},   {Edge::End, Edge::End},
    };
    const Edges edges =
        windowPosition >= 0 && windowPosition <= 8 ? Table[windowPosition] : Table[0];
    return {placeAlong(edges.horizontal, workWidth, windowWidth),
            placeAlong(edges.vertical, workHeight, windowHeight)};
}

} // namespace tomelet
