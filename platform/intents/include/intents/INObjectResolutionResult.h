#pragma once

#include "intents/INObject.h"

#include <memory>
#include <vector>

namespace intents {

// How a custom-object parameter was resolved. The class-level operations make results of the
// class they are called on; a subclass offers typed forms built on make<R>().
class INObjectResolutionResult {
public:
    enum class Kind { success, disambiguation, confirmationRequired, needsValue, notRequired, unsupported };

    virtual ~INObjectResolutionResult() = default;

    static std::shared_ptr<INObjectResolutionResult> success(std::shared_ptr<INObject> resolvedObject);
    static std::shared_ptr<INObjectResolutionResult>
    disambiguation(std::vector<std::shared_ptr<INObject>> objectsToDisambiguate);
    static std::shared_ptr<INObjectResolutionResult>
    confirmationRequired(std::shared_ptr<INObject> objectToConfirm);
    static std::shared_ptr<INObjectResolutionResult> needsValue();
    static std::shared_ptr<INObjectResolutionResult> notRequired();
    static std::shared_ptr<INObjectResolutionResult> unsupported();

    Kind kind() const { return kind_; }
    // The resolved object (success) or the object to confirm (may be absent).
    const std::shared_ptr<INObject>& object() const { return object_; }
    const std::vector<std::shared_ptr<INObject>>& objectsToDisambiguate() const { return objects_; }

protected:
    INObjectResolutionResult() = default;

    // R befriends this class when its constructor is not public.
    template <class R>
    static std::shared_ptr<R> make(Kind kind, std::shared_ptr<INObject> object,
                                   std::vector<std::shared_ptr<INObject>> objects = {}) {
        std::shared_ptr<R> result(new R());
        result->kind_ = kind;
        result->object_ = std::move(object);
        result->objects_ = std::move(objects);
        return result;
    }

private:
    Kind kind_ = Kind::needsValue;
    std::shared_ptr<INObject> object_;
    std::vector<std::shared_ptr<INObject>> objects_;
};

} // namespace intents
