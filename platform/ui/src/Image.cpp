/*
 * Builds image views from an ImageNode that records where the picture came from: an asset name
 * looked up through the shared Resources cache, a UIImage given directly, or a system symbol name,
 * whose picture is not loaded here. Each modifier copies the current node, changes one field and
 * wraps the copy in a new Image, so the view it was called on is left unchanged.
 */
#include "ui/Image.h"

#include "ui/Resources.h"

namespace ui {

Image::Image(std::string name)
    : Image(std::move(name), foundation::Bundle::main()) {}

Image::Image(std::string name, const foundation::Bundle& bundle)
    : Image([&] {
        ImageNode node;
        node.source = ImageNode::Source::asset;
        // name is still intact here; it is moved into the node only on the next line, so these two
        // steps must keep this order.
        node.picture = Resources::shared().image(name, bundle);
        node.name = std::move(name);
        return node;
    }()) {}

Image::Image(std::shared_ptr<const uikit::UIImage> uiImage)
    : Image([&] {
        ImageNode node;
        node.source = ImageNode::Source::uiImage;
        // A null UIImage becomes an empty picture, so a node from this constructor always has a
        // picture.
        node.picture = uiImage ? std::move(uiImage) : std::make_shared<const uikit::UIImage>();
        return node;
    }()) {}

Image Image::systemName(std::string name) {
    ImageNode node;
    node.source = ImageNode::Source::systemSymbol;
    node.name = std::move(name);
    return Image(std::move(node));
}

Image::Image(ImageNode node)
    : View(make(std::move(node))) {}

const uikit::UIImage& Image::uiImage() const {
    // Nodes without a picture, such as those made by systemName, get this shared empty image
    // instead of a null reference.
    static const uikit::UIImage empty;
    const auto& picture = node().picture;
    return picture ? *picture : empty;
}

Image Image::resizable(EdgeInsets capInsets, ResizingMode resizingMode) const {
    ImageNode node = this->node();
    node.resizable = ImageNode::Resizable{capInsets, resizingMode};
    return Image(std::move(node));
}

Image Image::renderingMode(TemplateRenderingMode mode) const {
    ImageNode node = this->node();
    node.renderingMode = mode;
    return Image(std::move(node));
}

Image Image::widgetAccentedRenderingMode(AccentedRenderingMode mode) const {
    ImageNode node = this->node();
    node.widgetAccentedRenderingMode = mode;
    return Image(std::move(node));
}

} // namespace ui
