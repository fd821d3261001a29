// An image as a page holds it.
#pragma once

#include <memory>

#include "shell/image.h"
#include "shell/resource_table.h"

namespace shell {

struct ImageResource : detail::Resource {
  explicit ImageResource(Image i) : image(std::make_shared<const Image>(std::move(i))) {}
  std::size_t bytes() const override { return image->rgba.size(); }
  std::shared_ptr<const Image> image;  // never changed: workers may read it
};

}  // namespace shell
