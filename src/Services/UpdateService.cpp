#include "Services/UpdateService.h"

UpdateService& UpdateService::shared()
{
    static UpdateService* service = new UpdateService;
    return *service;
}
