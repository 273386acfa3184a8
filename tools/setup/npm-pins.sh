# The npm packages the build fetches with npm-fetch.sh, each pinned to a version and to the
# integrity the registry published for it. Sourced by the scripts that fetch them.
pngjs=pngjs@7.0.0
pngjs_integrity=sha512-LKWqWJRhstyYo9pGvgor/ivk2w94eSjE3RGVuzLGlr3NmD8bf7RcYGze1mNdEHRP6TRP6rMuDHk5t44hnTRyow==
melonds_core=@emulatorjs/core-melonds@4.2.3
melonds_core_integrity=sha512-IjsEBNLPPbqU2GSeWEoEkOgAonK3JEyzvoYR3ucgOXu6InzDNdfuA5kP/mMh3d6DwCUbOwfnqGZuZXMTyNE2wA==
