#pragma once

#include <stdexcept>
#include <string>

namespace Tarnwood {

/// A configuration table that is not among the assets.
class TableNotFoundException : public std::runtime_error
{
public:
    /// "The table '<path>' does not exist."
    explicit TableNotFoundException(const std::string& path)
        : std::runtime_error("The table '" + path + "' does not exist.")
    {}
};

/// A table or asset path built from data that would leave the assets folder.
class UnsafeTablePathException : public std::runtime_error
{
public:
    /// "Refused the table path '<path>': it leaves the assets folder."
    explicit UnsafeTablePathException(const std::string& path)
        : std::runtime_error("Refused the table path '" + path + "': it leaves the assets folder.")
    {}
};

/// Two rows of a table that must have one row per key share a key.
class DuplicateKeyException : public std::runtime_error
{
public:
    /// "An item with the same key has already been added. Key: <key>"
    explicit DuplicateKeyException(const std::string& key)
        : std::runtime_error("An item with the same key has already been added. Key: " + key)
    {}
};

/// A value that needs at least one row (the last stage, the largest count) asked of an empty table.
class EmptySequenceException : public std::runtime_error
{
public:
    /// "Sequence contains no elements"
    EmptySequenceException() : std::runtime_error("Sequence contains no elements") {}
};

/// A row of a table drawn by weight holds a negative weight.
class NegativeWeightException : public std::runtime_error
{
public:
    /// "The row <row> of '<table>' has the negative weight <weight>; weights are 0 or more."
    NegativeWeightException(const std::string& table, size_t row, long long weight)
        : std::runtime_error("The row " + std::to_string(row) + " of '" + table + "' has the negative weight " +
                             std::to_string(weight) + "; weights are 0 or more.")
    {}
};

/// The constants asset is missing or is not a constants record.
class ConstantsNotFoundException : public std::runtime_error
{
public:
    /// "The constants asset '<path>' is missing or is not a constants record."
    explicit ConstantsNotFoundException(const std::string& path)
        : std::runtime_error("The constants asset '" + path + "' is missing or is not a constants record.")
    {}
};

} // namespace Tarnwood
