// filled by the subsystem
