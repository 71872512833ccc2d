#pragma once

#include "engine/base/EnumNames.h"
#include "engine/base/OrderedMap.h"
#include "game/config/ConfigErrors.h"
#include "game/config/ConfigRows.h"
#include "platform/codec/JsonSerializerAPI.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tarnwood {

/// How every configuration manager reads a table, builds its maps and reports a table that fails. Used by the
/// managers' sources only (it brings in the codec).
class ConfigTable
{
public:
    /// The two texts of the failure line.
    enum class Form
    {
        /// "读取配置文件：<path>错误：<exception>"
        A,
        /// "读取配置文件<path>失败：<exception>"
        B,
    };

    /// The rows of the table at `path`: its text asset decoded as a list of rows. Throws UnsafeTablePathException
    /// for a path that leaves the assets folder, TableNotFoundException when there is no such text, and whatever
    /// the decoder throws for text that is not such a list.
    template <class Row> static ConfigRows<Row> Read(std::string_view path)
    {
        const std::string text = LoadText(path);
        std::vector<Row> decoded = JsonSerializerAPI::Deserialize<std::vector<Row>>(text);
        ConfigRows<Row> rows;
        rows.reserve(decoded.size());
        for (Row& row : decoded) {
            rows.push_back(std::make_shared<const Row>(std::move(row)));
        }
        return rows;
    }

    /// The text of the table at `path` (see Read for what it throws).
    static std::string LoadText(std::string_view path);

    /// Whether an asset path stays inside the assets folder: not empty, relative, no "..", '\\', ':' or NUL.
    static bool IsSafePath(std::string_view path);

    /// The exception's full text: its type and its message.
    static std::string ExceptionText(const std::exception& e);

    /// Writes the failure line of `form` for the table at `path` at error level.
    static void LogFailure(Form form, std::string_view path, std::string_view exceptionText);

    /// Runs `read`; an exception it throws is written as the failure line of `form` naming `path` and goes no
    /// further. Returns whether `read` finished.
    template <class Fn> static bool Guard(Form form, std::string_view path, Fn&& read)
    {
        try {
            read();
            return true;
        } catch (const std::exception& e) {
            LogFailure(form, path, ExceptionText(e));
        } catch (...) {
            LogFailure(form, path, "unknown exception");
        }
        return false;
    }

    /// Adds a key that must be new; throws DuplicateKeyException when the map holds it already.
    template <class K, class V> static void AddUnique(engine::OrderedMap<K, V>& map, const K& key, V value)
    {
        if (!map.TryAdd(key, std::move(value))) {
            throw DuplicateKeyException(KeyText(key));
        }
    }

    /// The largest `key(row)` of the rows; throws EmptySequenceException when there are none.
    template <class Row, class KeyFn> static auto MaxOf(const ConfigRows<Row>& rows, KeyFn key)
    {
        if (rows.empty()) {
            throw EmptySequenceException();
        }
        auto best = key(*rows.front());
        for (const auto& row : rows) {
            best = std::max(best, key(*row));
        }
        return best;
    }

    /// The smallest `key(row)` of the rows; throws EmptySequenceException when there are none.
    template <class Row, class KeyFn> static auto MinOf(const ConfigRows<Row>& rows, KeyFn key)
    {
        if (rows.empty()) {
            throw EmptySequenceException();
        }
        auto best = key(*rows.front());
        for (const auto& row : rows) {
            best = std::min(best, key(*row));
        }
        return best;
    }

    /// The sum of `weight(row)` over the rows of the table at `path`, in 64 bits, so that no table of int weights
    /// can overflow it; throws NegativeWeightException for the first row (counted from 0) whose weight is negative.
    template <class Row, class WeightFn>
    static int64_t TotalWeight(const ConfigRows<Row>& rows, std::string_view path, WeightFn weight)
    {
        int64_t total = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const int64_t w = weight(*rows[i]);
            if (w < 0) {
                throw NegativeWeightException(std::string(path), i, w);
            }
            total += w;
        }
        return total;
    }

    /// The first row for which `match(row)` holds, or null.
    template <class Row, class Pred> static std::shared_ptr<const Row> First(const ConfigRows<Row>& rows, Pred match)
    {
        for (const auto& row : rows) {
            if (match(*row)) {
                return row;
            }
        }
        return nullptr;
    }

private:
    template <class K> static std::string KeyText(const K& key)
    {
        if constexpr (std::is_enum_v<K>) {
            return engine::EnumToString(key);
        } else if constexpr (std::is_arithmetic_v<K>) {
            return std::to_string(key);
        } else {
            return std::string(key);
        }
    }
};

} // namespace Tarnwood
