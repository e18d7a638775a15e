#pragma once

// Error-free transformations of doubles (Knuth, Dekker), in plain IEEE
// arithmetic without fused multiply-adds, so that they give the same bits on
// every machine that rounds doubles to nearest.
namespace double_double {

// s + e == a + b exactly, s = fl(a + b).
inline void TwoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// As TwoSum, for |a| >= |b| (or a == 0).
inline void FastTwoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    e = b - (s - a);
}

// hi + lo == a, each with at most 26 significant bits (Veltkamp).
// |a| must stay below 2^995.
inline void Split(double a, double& hi, double& lo)
{
    const double c = 134217729.0 * a; // 2^27 + 1
    hi = c - (c - a);
    lo = a - hi;
}

// p + e == a * b exactly, p = fl(a * b) (Dekker), when no partial product
// underflows.
inline void TwoProduct(double a, double b, double& p, double& e)
{
    p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

} // namespace double_double
