/*
 * Keeps a canvas's draw items until something they are made from changes. Inputs writes those
 * values, for the canvas and its shown objects, as bytes into a scratch buffer; Update compares
 * that with the bytes stored at the last build and calls BuildCanvasItems when they differ.
 * Whatever item building reads from the scene therefore has to be written by Inputs too, or a
 * change to it leaves stale items on show. The draw options are not among the compared values, so
 * changing them alone rebuilds nothing.
 */
#include "engine/ui/UiDrawCache.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// Writes the values a canvas's items are made of, byte for byte, so that two readings compare
// equal exactly when nothing that the items depend on changed.
class Inputs {
  public:
    // The buffer is emptied here, so one buffer serves canvas after canvas.
    explicit Inputs(std::vector<std::byte>& out) : out_(out) { out_.clear(); }

    // Comparing bytes is stricter than comparing values: 0.0 and -0.0 count as a change, which
    // costs one needless rebuild but never misses a real one.
    template <class T>
    void Add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Append(&value, sizeof value);
    }
    // The length goes first so that neighbouring strings cannot run together: "ab" then "c" would
    // otherwise read the same as "a" then "bc".
    void Add(const std::string& text) {
        Add(text.size());
        Append(text.data(), text.size());
    }

    void AddCanvas(const Canvas& canvas) {
        Add(static_cast<int>(canvas.renderMode));
        Add(canvas.referenceResolution);
        Add(canvas.sortingOrder);
        if (canvas.renderMode == RenderMode::WorldSpace) {
            Add(CanvasToWorld(canvas));
        } else {
            Add(canvas.screenSize());
        }
        AddObject(canvas.gameObject());
    }

    // The object as the walk sees it, then its shown children: the same order as the items.
    void AddObject(const GameObject& object) {
        Add(&object);
        Add(object.life().get());  // a new object at the same address is another object
        // The flag tells an object without a rectangle from one with it, so the bytes that follow
        // keep one meaning.
        if (const auto* r = object.GetComponent<RectTransform>()) {
            Add(true);
            Add(r->anchorMin);
            Add(r->anchorMax);
            Add(r->pivot);
            Add(r->anchoredPosition);
            Add(r->sizeDelta);
        } else {
            Add(false);
        }
        Add(object.transform().localRotation());
        Add(object.transform().localScale());
        for (const auto& component : object.components()) {
            // A component about to be destroyed writes nothing, so the request alone already
            // changes the reading of a graphic or button.
            if (component->destroyRequested()) continue;
            if (const auto* image = dynamic_cast<const UiImage*>(component.get())) {
                AddImage(*image);
            } else if (const auto* text = dynamic_cast<const UiText*>(component.get())) {
                AddText(*text);
            } else if (const auto* button = dynamic_cast<const Button*>(component.get())) {
                AddButton(*button);
            }
        }
        for (const GameObject* child : object.children())
            if (child->activeInHierarchy()) AddObject(*child);
        // Without this mark a child holding a grandchild would read the same as two siblings in a
        // row.
        Add('.');  // the end of the object's children
    }

  private:
    void Append(const void* bytes, std::size_t count) {
        const std::size_t at = out_.size();
        // Growing may move the buffer, so the write address is taken after the resize.
        out_.resize(at + count);
        if (count) std::memcpy(out_.data() + at, bytes, count);
    }

    void AddImage(const UiImage& image) {
        Add('I');
        Add(image.enabled());
        Add(image.color);
        Add(image.sprite);
        Add(static_cast<int>(image.type));
        Add(static_cast<int>(image.fillMethod));
        Add(image.fillOrigin);
        Add(image.fillAmount);
        Add(image.clockwise);
    }
    void AddText(const UiText& text) {
        Add('T');
        Add(text.enabled());
        Add(text.color);
        Add(text.text);
        Add(text.fontSize);
        Add(static_cast<int>(text.alignment));
    }
    // A button tints its target and shrinks while held.
    void AddButton(const Button& button) {
        Add('B');
        const bool on = button.isActiveAndEnabled();
        Add(on);
        // CollectTints takes no tint from a button that is off, so its look is left out and
        // changing it meanwhile causes no rebuild.
        if (!on) return;
        Add(button.target());
        Add(button.tint());
        Add(button.showsPressed());
        Add(button.pressedScale);
    }

    std::vector<std::byte>& out_;
};

}  // namespace

const std::vector<const UiCanvasDraw*>& UiDrawCache::Update(const Scene& scene,
                                                            const UiDrawOptions& options) {
    rebuilt_ = 0;
    order_.clear();
    // Entries still unmarked after the loop belong to canvases that are no longer root canvases of
    // this scene, and are erased at the end.
    for (auto& [canvas, entry] : entries_)
        entry->seen = false;
    for (const Canvas* canvas : RootCanvases(scene)) {
        std::unique_ptr<Entry>& entry = entries_[canvas];
        // A canvas destroyed and another made at its address is another canvas.
        if (entry && entry->draw.canvas.get() != canvas) entry.reset();
        if (!entry) {
            entry = std::make_unique<Entry>();
            entry->draw.canvas = const_cast<Canvas*>(canvas);
            // A replacement canvas gets a fresh number even at a reused address, so a reader that
            // keeps data by id cannot mistake it for the old one.
            entry->draw.id = nextId_++;
        }
        Inputs(scratch_).AddCanvas(*canvas);
        // Version 0 means the items were never built.
        if (entry->draw.version == 0 || scratch_ != entry->inputs) {
            // Swapping stores the new bytes without a copy; the old ones left in scratch_ are
            // cleared by the next Inputs.
            entry->inputs.swap(scratch_);
            // BuildCanvasItems appends, so the old items have to go first.
            entry->draw.items.clear();
            BuildCanvasItems(*canvas, options, entry->draw.items);
            ++entry->draw.version;
            ++rebuilt_;
        }
        entry->seen = true;
        // Entries are held by pointer, so these addresses survive later insertions into the map.
        order_.push_back(&entry->draw);
    }
    std::erase_if(entries_, [](const auto& e) { return !e.second->seen; });
    return order_;
}

}  // namespace engine
