#include "scene/OwnedObjects.h"

#include "scene/PictureCaches.h"
#include "scene/WinGame.h"

PictureCacheLifetime::~PictureCacheLifetime() {
    ReleaseSpriteSets();
    ReleasePictureCaches();
}

OwnedGame::OwnedGame(WinGame*& view, Owned<ScreenShell>& shell) : Owned<WinGame>(view), shell_(shell) {}

OwnedPersons::OwnedPersons() = default;

Person* OwnedPersons::Make(int index) {
    if (index < 0 || index >= kPersonPoolSize) return nullptr;
    persons_[size_t(index)] = std::make_unique<Person>(true);  // with its action sound
    g_persons[index] = persons_[size_t(index)].get();
    return g_persons[index];
}

void OwnedPersons::ResetAll() {
    for (int i = 0; i < kPersonPoolSize; ++i) {
        persons_[size_t(i)].reset();
        g_persons[i] = nullptr;
    }
}
