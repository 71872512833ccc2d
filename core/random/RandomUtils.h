#pragma once

#include "engine/base/SeededRandom.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Random numbers, random texts and check codes of the older framework. Every draw goes through `Random()`, a fresh
/// generator seeded with the wall clock's current second (engine::Clock, so tests can fix it): draws made within
/// one second repeat each other. The check codes are not secure (clock-seeded) and must never guard anything.
/// Main thread only.
class RandomUtils
{
public:
    /// The characters of GetRandomString (M stands before L; Z is never drawn).
    static constexpr std::string_view RandomString = "0123456789ABCDEFGHIJKMLNOPQRSTUVWXYZ";

    /// A new generator seeded with the current second of the wall clock (0 to 59).
    static engine::SeededRandom Random();

    /// An int in [minimum, maximal).
    static int GetRandom(int minimum, int maximal);
    /// A non-negative int below 2^31 - 1.
    static int GetRandomInt();
    /// An int in [0, maxNum).
    static int GetRandomInt(int maxNum);
    /// An int in [minNum, maxNum).
    static int GetRandomInt(int minNum, int maxNum);
    /// A real in [0, 1).
    static double GetRandomDouble();
    /// A real in [0, maxNum).
    static double GetRandomDouble(double maxNum);
    /// A real in [minNum, maxNum).
    static double GetRandomDouble(double minNum, double maxNum);
    /// `count` characters of RandomString, each drawn from a fresh generator.
    static std::string GetRandomString(int count);
    /// `CodeCount` entries of the comma-separated `allChar`, never the last entry and never one entry twice in a
    /// row. A list of fewer than three entries cannot vary for more than one entry: with `CodeCount` above 1 that
    /// logs an error and answers the empty text.
    static std::string GetRandomCode(std::string_view allChar, int CodeCount);
    /// `codeCount` decimal digits.
    static std::string GenerateCheckCodeNum(int codeCount);
    /// `codeCount` characters, digits and capital letters.
    static std::string GetCheckCode(int codeCount);

    /// Swaps two randomly drawn elements as many times as the array has elements.
    template <class T> static void GetRandomArray(std::vector<T>& arr)
    {
        const int n = static_cast<int>(arr.size());
        for (int i = 0; i < n; ++i) {
            const int a = GetRandomInt(0, n);
            const int b = GetRandomInt(0, n);
            std::swap(arr[a], arr[b]);
        }
    }

    /// Number of check-code generators made so far.
    static int Rep() { return rep; }

private:
    static engine::SeededRandom CheckCodeGenerator();
    static inline int rep = 0;
};
