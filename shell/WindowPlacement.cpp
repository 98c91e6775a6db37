#include "shell/WindowPlacement.h"

namespace tomelet {
namespace {

enum class Edge { start, centre, end };

int placeAlong(Edge edge, int workLength, int windowLength) {
    switch (edge) {
    case Edge::start:
        return 0;
    case Edge::end:
        return workLength - windowLength;
    case Edge::centre:
        break;
    }
    return workLength / 2 - windowLength / 2;
}

} // namespace

WindowPoint placeWindow(std::int32_t windowPosition, int workWidth, int workHeight, int windowWidth,
                        int windowHeight) {
    if (windowPosition == 9 || windowPosition == 10) return {1 - windowWidth, 1 - windowHeight};
    struct Edges {
        Edge horizontal;
        Edge vertical;
    };
    static constexpr Edges table[] = {
        {Edge::centre, Edge::centre}, {Edge::centre, Edge::start}, {Edge::centre, Edge::end},
        {Edge::start, Edge::start},   {Edge::start, Edge::centre}, {Edge::start, Edge::end},
        {Edge::end, Edge::start},     {Edge::end, Edge::centre},   {Edge::end, Edge::end},
    };
    const Edges edges =
        windowPosition >= 0 && windowPosition <= 8 ? table[windowPosition] : table[0];
    return {placeAlong(edges.horizontal, workWidth, windowWidth),
            placeAlong(edges.vertical, workHeight, windowHeight)};
}

} // namespace tomelet
