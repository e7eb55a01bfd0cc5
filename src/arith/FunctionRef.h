// A callable passed down without being copied or owned: a pointer to it and
// a function that calls it. Unlike std::function it never allocates, so a
// lambda with any captures can be handed to the searches on every path.
#ifndef FUNCTION_REF_H
#define FUNCTION_REF_H

#include <cstddef>
#include <type_traits>
#include <utility>

template <class Signature>
class Function_Ref;

template <class Result, class... Arguments>
class Function_Ref<Result(Arguments...)> {
public:
    Function_Ref(std::nullptr_t) {}

    // The callable must outlive every call, as a lambda passed as an
    // argument does.
    template <class Callable, class = std::enable_if_t<!std::is_same<std::decay_t<Callable>, Function_Ref>::value>>
    Function_Ref(Callable&& callable)
        : object(const_cast<void*>(static_cast<const void*>(&callable))),
          call([](void* o, Arguments... arguments) -> Result {
              return (*static_cast<std::remove_reference_t<Callable>*>(o))(std::forward<Arguments>(arguments)...);
          })
    {
    }

    explicit operator bool() const { return call != nullptr; }

    Result operator()(Arguments... arguments) const { return call(object, std::forward<Arguments>(arguments)...); }

private:
    void* object = nullptr;
    Result (*call)(void*, Arguments...) = nullptr;
};

#endif
