# The npm packages the build fetches with npm-fetch.sh, each pinned to a version and to the
# integrity the registry published for it. Sourced by the scripts that fetch them.
melonds_core=@emulatorjs/core-melonds@4.2.3
melonds_core_integrity=sha512-IjsEBNLPPbqU2GSeWEoEkOgAonK3JEyzvoYR3ucgOXu6InzDNdfuA5kP/mMh3d6DwCUbOwfnqGZuZXMTyNE2wA==
