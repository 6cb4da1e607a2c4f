#pragma once

// The view framework: the view value (ui/ViewCore.h) with every kind and modifier it comes with.
// Each kind and modifier lives in a file of its own; one of the program's own joins them by
// being a struct of the same form (see ui/ViewCore.h).
#include "ui/ViewCore.h"
#include "ui/modifiers/Layout.h"
#include "ui/modifiers/Markers.h"
#include "ui/modifiers/Paint.h"
#include "ui/modifiers/TextStyle.h"
#include "ui/views/ColorNode.h"
#include "ui/views/Containers.h"
#include "ui/views/Gauge.h"
#include "ui/views/ImageNode.h"
#include "ui/views/Shapes.h"
#include "ui/views/Stacks.h"
#include "ui/views/TextNode.h"
