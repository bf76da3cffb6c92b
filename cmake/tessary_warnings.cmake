# SPDX-License-Identifier: MIT
# Gives every target of the project the same warnings and sanitizer flags.
function(tessary_component target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(TESSARY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(TESSARY_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(TESSARY_SANITIZE_THREAD)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII
                                               QT_DISABLE_DEPRECATED_BEFORE=0x060400)
endfunction()
