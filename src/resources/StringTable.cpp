#include "resources/StringTable.h"

#include <algorithm>
#include <unordered_map>

namespace {

const std::unordered_map<int, QString>& table()
{
    static const std::unordered_map<int, QString> texts = [] {
        std::unordered_map<int, QString> map;
        map.reserve(balance::resources::kStringTableSize);
        for (std::size_t i = 0; i < balance::resources::kStringTableSize; ++i) {
            const auto& entry = balance::resources::kStringTableEntries[i];
            map.emplace(entry.id, QString::fromUtf8(entry.text));
        }
        return map;
    }();
    return texts;
}

}  // namespace

QString LoadStr(int id)
{
    const auto& texts = table();
    const auto found = texts.find(id);
    return found == texts.end() ? QString() : found->second;
}
