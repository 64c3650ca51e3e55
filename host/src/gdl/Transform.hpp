// The transformation stacks of 2D and 3D scripts: each ADD, ROT, MUL pushes
// one transformation, DEL takes them back; a local point is mapped through
// the newest first.
#pragma once

#include "GdlRuntime.hpp"

#include <cmath>
#include <vector>

namespace gdl {

// x' = a x + b y + e, y' = c x + d y + f
struct Affine2 {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Point2 Apply(Point2 p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
    Point2 ApplyVector(Point2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    double Determinant() const { return a * d - b * c; }
    // this after inner: (this * inner)(p) = this(inner(p))
    Affine2 Then(const Affine2& inner) const {
        return {a * inner.a + b * inner.c, a * inner.b + b * inner.d,     c * inner.a + d * inner.c,
                c * inner.b + d * inner.d, a * inner.e + b * inner.f + e, c * inner.e + d * inner.f + f};
    }
    static Affine2 Move(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 Scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static Affine2 Rotate(double degrees) {
        const double r = degrees * M_PI / 180.0;
        return {std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
    }
};

// A 3 x 4 matrix: p' = M p + t.
struct Affine3 {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    Point3 Apply(Point3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    Point3 ApplyVector(Point3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Affine3 Then(const Affine3& inner) const {
        Affine3 out;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                double sum = c == 3 ? m[r][3] : 0.0;
                for (int k = 0; k < 3; ++k)
                    sum += m[r][k] * inner.m[k][c];
                out.m[r][c] = sum;
            }
        }
        return out;
    }
    static Affine3 Move(double x, double y, double z) {
        Affine3 t;
        t.m[0][3] = x;
        t.m[1][3] = y;
        t.m[2][3] = z;
        return t;
    }
    static Affine3 Scale(double x, double y, double z) {
        Affine3 t;
        t.m[0][0] = x;
        t.m[1][1] = y;
        t.m[2][2] = z;
        return t;
    }
    // About the x (0), y (1) or z (2) axis, counter-clockwise looking down the axis.
    static Affine3 Rotate(int axis, double degrees) {
        const double r = degrees * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        Affine3 t;
        t.m[i][i] = cs;
        t.m[i][j] = -sn;
        t.m[j][i] = sn;
        t.m[j][j] = cs;
        return t;
    }
};

template <typename T> class TransformStack {
public:
    void Push(const T& t) {
        steps.push_back(t);
        current = current.Then(t);
    }
    // Takes back the newest n; false when there are fewer.
    bool Pop(size_t n) {
        if (n > steps.size()) return false;
        steps.resize(steps.size() - n);
        current = T{};
        for (const T& t : steps)
            current = current.Then(t);
        return true;
    }
    size_t Size() const { return steps.size(); }
    const T& Current() const { return current; }

private:
    std::vector<T> steps;
    T current;
};

} // namespace gdl
