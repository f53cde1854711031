#pragma once

// The registry's builder, named by the Describe functions of the entity classes.
namespace engine {
template <class T>
class TypeBuilder;
}
