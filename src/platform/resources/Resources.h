#pragma once
// Named folders of shared assets (materials, settings records, sprites ...). Content registers each
// folder once per process; game code loads a folder's items by type. Items are kept alive by the
// registry: Engine::Reset does not touch it, Clear empties it (tests).
//
//   Resources::Register<Material>("StackColors", {{"Red", red}, {"Blue", blue}});
//   for (auto& m : Resources::LoadAll<Material>("StackColors")) ...
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

class Resources {
public:
    template <class T> using Named = std::pair<std::string, std::shared_ptr<T>>;

    // Adds an item at the end of a folder. An item of the same name and type already there is replaced
    // in its place, so registering a folder twice keeps one copy in the first order. Empty items and
    // empty folder names are refused with an error.
    template <class T>
    static void Register(const std::string& folder, std::string name, std::shared_ptr<T> item) {
        Add(folder, Item{std::move(name), std::type_index(typeid(T)), std::move(item)});
    }
    template <class T> static void Register(const std::string& folder, std::vector<Named<T>> items) {
        if (items.empty()) Touch(folder);
        for (auto& [name, item] : items)
            Register<T>(folder, std::move(name), std::move(item));
    }

    // The folder's items registered as exactly T, in registration order. An unknown folder gives an
    // empty list and a warning.
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        if (const std::vector<Item>* items = Find(folder, true))
            for (const Item& i : *items)
                if (i.type == std::type_index(typeid(T))) out.push_back(std::static_pointer_cast<T>(i.value));
        return out;
    }

    // One item by folder and name, or by a path "Folder/Name" (the folder is what comes before the last
    // '/'). Missing: nullptr and a warning.
    template <class T> static std::shared_ptr<T> Load(const std::string& folder, const std::string& name) {
        return std::static_pointer_cast<T>(FindItem(folder, name, std::type_index(typeid(T))));
    }
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        auto [folder, name] = SplitPath(path);
        return Load<T>(folder, name);
    }

    static bool HasFolder(const std::string& folder);
    // Names of a folder's items of every type, in registration order.
    static std::vector<std::string> Names(const std::string& folder);
    // Forgets every folder (tests).
    static void Clear();

private:
    struct Item {
        std::string name;
        std::type_index type;
        std::shared_ptr<void> value;
    };
    static std::map<std::string, std::vector<Item>>& Registry();
    static void Add(const std::string& folder, Item item);
    static void Touch(const std::string& folder);
    static const std::vector<Item>* Find(const std::string& folder, bool warnIfMissing);
    static std::shared_ptr<void> FindItem(const std::string& folder, const std::string& name,
                                          std::type_index type);
    static std::pair<std::string, std::string> SplitPath(const std::string& path);
};
