#pragma once

namespace Oru {

/// An empty marker class.
class Expection
{};

} // namespace Oru
