#pragma once
// Easing functions: progress 0..1 in, eased progress out (0 -> 0, 1 -> 1).
#include <functional>
#include <string>

namespace platform {

using Easing = std::function<double(double)>;

// By name: "linear", "inQuad", "outQuad", "inOutQuad", ..., for quad, cubic, quart, quint,
// sine, expo, circ, back, elastic, bounce; also "outInX". An unknown name answers linear.
Easing easingByName(const std::string& name);

}  // namespace platform
