#pragma once
// Small track files for the loader and layout tests, written as JSON the
// way a track author would: a rounded rectangle and a figure of eight whose
// second straight may be a raised bridge.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/builder/common/json_reader.h"

namespace fixtures {

using content::Json;

inline Json Header() {
  return Json{{"format", 1},
              {"title", "Test Ring"},
              {"environment", "meadow"},
              {"road", {{"surface", "Asphalt"}, {"width", 12}}},
              {"margins", {{"surface", "Grass"}, {"width", 4}}},
              {"barriers", {{"height", 1.0}}},
              {"markers", {{"nodeSpacing", 15}, {"gridSlots", 8}}}};
}

// Walks the centre line: heading in degrees, clockwise from +z (north).
class Pen {
 public:
  Pen(float headingDegrees) : heading_(headingDegrees * kRad) { Add(); }
  Pen& Straight(float length, float step = 25.0f) {
    const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
    for (int i = 0; i < n; ++i) {
      x_ += std::sin(heading_) * length / n;
      z_ += std::cos(heading_) * length / n;
      Add();
    }
    return *this;
  }
  // Positive degrees turn right.
  Pen& Turn(float radius, float degrees, float stepDegrees = 15.0f) {
    const float sign = degrees > 0 ? 1.0f : -1.0f;
    const float cx = x_ + std::cos(heading_) * radius * sign,
                cz = z_ - std::sin(heading_) * radius * sign;
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(degrees) / stepDegrees)));
    for (int i = 0; i < n; ++i) {
      heading_ += degrees * kRad / n;
      x_ = cx - std::cos(heading_) * radius * sign;
      z_ = cz + std::sin(heading_) * radius * sign;
      Add();
    }
    return *this;
  }
  // Height and bridge flag for the points that follow.
  Pen& Height(float h) {
    height_ = h;
    return *this;
  }
  Pen& Bridge(bool b) {
    bridge_ = b;
    return *this;
  }
  // The centre line, its last point set exactly onto the first.
  Json Close() {
    Json line = points_;
    line.back() = line.front();
    return line;
  }

 private:
  static constexpr float kRad = 3.14159265f / 180.0f;
  void Add() {
    Json p = {{"x", x_}, {"z", z_}};
    if (height_ != 0.0f) p["height"] = height_;
    if (bridge_) p["bridge"] = true;
    points_.push_back(p);
  }
  float x_ = 0.0f, z_ = 0.0f, heading_;
  float height_ = 0.0f;
  bool bridge_ = false;
  Json points_ = Json::array();
};

inline Json WithLine(Json line) {
  Json t = Header();
  t["centerLine"] = std::move(line);
  return t;
}

// Clockwise rounded rectangle of straights `a` and `b` and corner radius r.
inline Json RoundedRectangle(float a = 220.0f, float b = 80.0f, float r = 40.0f) {
  Pen pen(90.0f);
  pen.Straight(a).Turn(r, 90).Straight(b).Turn(r, 90).Straight(a).Turn(r, 90).Straight(b).Turn(r,
                                                                                               90);
  return WithLine(pen.Close());
}

// A long loop whose return leg bulges in until it runs about 5 m beside the
// first straight: the two footprints overlap although no curve is tight.
inline Json DentedLoop() {
  Pen pen(90.0f);
  pen.Straight(300).Turn(40, 180).Straight(60);
  pen.Turn(40, 60).Straight(40).Turn(40, -60).Straight(60).Turn(40, -60).Straight(40).Turn(40, 60);
  pen.Turn(40, 180);
  return WithLine(pen.Close());
}

// Two 270-degree loops of radius r joined by two straights of 2r that
// cross at their middles. The second straight is raised to `deck` metres
// (the loops climb and drop to it) and flagged as a bridge when `bridge`.
inline Json FigureEight(float deck, bool bridge, float r = 90.0f) {
  Pen pen(45.0f);
  pen.Straight(2 * r, 20.0f);
  const int steps = 18;
  for (int k = 0; k < steps; ++k) pen.Height(deck * (k + 1) / steps).Turn(r, 270.0f / steps, 20.0f);
  pen.Bridge(bridge).Straight(2 * r, 20.0f).Bridge(false);
  for (int k = 0; k < steps; ++k)
    pen.Height(deck * (steps - 1 - k) / steps).Turn(r, -270.0f / steps, 20.0f);
  return WithLine(pen.Close());
}

}  // namespace fixtures
