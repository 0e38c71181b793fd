/*
 * Keeps a process-wide table from folder name to a list of type-erased items. Register goes
 * through Add, and the loading calls go through Find, which returns the folder's list or nothing,
 * with a warning if asked. The type stored beside each pointer is what makes the cast back to T
 * valid, so lookups compare it exactly.
 */
#include "platform/resources/Resources.h"

#include "platform/Debug.h"

std::map<std::string, std::vector<Resources::Item>>& Resources::Registry() {
    // Built on the first call, so registrations made during static initialisation find it ready.
    static std::map<std::string, std::vector<Item>> folders;
    return folders;
}

void Resources::Add(const std::string& folder, Item item) {
    if (folder.empty()) {
        Debug::LogError("Resources: an item ('" + item.name + "') was registered without a folder name");
        return;
    }
    if (!item.value) {
        Debug::LogError("Resources: item '" + item.name + "' of folder '" + folder + "' is empty");
        return;
    }
    auto& items = Registry()[folder];
    for (Item& existing : items)
        if (existing.name == item.name && existing.type == item.type) {
            existing.value = std::move(item.value);
            return;
        }
    items.push_back(std::move(item));
}

void Resources::Touch(const std::string& folder) {
    // Indexing creates the entry, so a folder registered with no items still counts as existing.
    if (!folder.empty()) Registry()[folder];
}

const std::vector<Resources::Item>* Resources::Find(const std::string& folder, bool warnIfMissing) {
    auto& all = Registry();
    auto it = all.find(folder);
    // The pointer refers into the registry itself and is dead after Clear.
    if (it != all.end()) return &it->second;
    if (warnIfMissing) Debug::LogWarning("Resources: no folder named '" + folder + "'");
    return nullptr;
}

std::shared_ptr<void> Resources::FindItem(const std::string& folder, const std::string& name,
                                          std::type_index type) {
    const std::vector<Item>* items = Find(folder, true);
    if (!items) return nullptr;
    for (const Item& i : *items)
        if (i.name == name && i.type == type) return i.value;
    Debug::LogWarning("Resources: folder '" + folder + "' has no item '" + name + "' of the asked type");
    return nullptr;
}

std::pair<std::string, std::string> Resources::SplitPath(const std::string& path) {
    // "A/B/C" splits into "A/B" and "C"; with no slash the folder is empty, a name Add refuses to
    // store.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {std::string(), path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

bool Resources::HasFolder(const std::string& folder) {
    return Find(folder, false) != nullptr;
}

std::vector<std::string> Resources::Names(const std::string& folder) {
    std::vector<std::string> out;
    if (const std::vector<Item>* items = Find(folder, true))
        for (const Item& i : *items)
            out.push_back(i.name);
    return out;
}

void Resources::Clear() {
    Registry().clear();
}
