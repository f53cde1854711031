/*
 * Looks up each deferred path from its root and assigns the object found, stopping at the first
 * failure.
 */
#include "engine/content/SceneRefs.h"

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"

namespace engine {

void SceneRefs::ResolveAll() {
    // Taken out first, so a reference deferred during assignment joins a fresh list instead of
    // disturbing this loop.
    auto pending = std::move(pending_);
    pending_.clear();
    for (Pending& p : pending) {
        GameObject* target = p.root->FindByPath(p.path);
        if (!target) throw ContentError(p.source, p.pointer, "no object at path '" + p.path + "'");
        if (!p.assign(*target))
            throw ContentError(p.source, p.pointer,
                               "object '" + p.path + "' has no component " + p.expected);
    }
}

}  // namespace engine
