#pragma once
// Marker for a persistent record type whose first instance comes from the asset store instead of being
// created with its defaults: derive the record from it as well as from PersistManager<T>, and have the
// store hand PersistManager<T>::SetAssetLoader its loader.
struct LoadAssetFrom {};
