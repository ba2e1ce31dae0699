# Batches of files compiled as one translation unit (unity build): a batch
# parses the headers and emits the shared templates' code once for all its
# files, which is most of a file's compile time here. Every file must
# therefore compile beside any other file of its target (see CONTRIBUTING.md);
# -DVANTREL_UNITY=OFF compiles them one by one, which also shows a missing
# include.
#
#   vantrel_unity(<target> <files per batch>)

option(VANTREL_UNITY "Compile each target in batches of files" ON)
# Two batches of sixteen took a third longer than one of the same
# thirty-two: each batch compiles the shared templates (QCoro, json) again.
set(VANTREL_UNITY_BATCH 32 CACHE STRING "Files per batch of an app layer")
# Test files share far more code than they hold of their own: two batches
# of eight took a quarter to a half longer than one batch of the same sixteen.
set(VANTREL_TEST_UNITY_BATCH 32 CACHE STRING "Files per batch of a test program")

function(vantrel_unity target batch)
  if(VANTREL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # Included into a batch, a .cpp counts as a header for this warning, so
    # each coroutine holding a lambda would warn; it means nothing here.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
