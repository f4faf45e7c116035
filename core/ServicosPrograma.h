#pragma once
#include <QString>

class TIniFile;
namespace db { class Query; }
namespace net { class TArmazenamento; }
namespace report { class Report; }

// What a rule class or free function may need of the running program besides the session: its
// settings file, the SQL dump folder, report templates and cloud storage. The program's context
// (TGeral) is one; the screens hand it down (*Local), tests may hand their own.
class TServicosPrograma {
public:
    virtual ~TServicosPrograma() = default;

    // The program's "Config.ini"; null when none is open.
    virtual TIniFile *Configuracao() const = 0;
    // Leaves the query's text in the SQL dump folder named by "Config.ini" (nothing when unset).
    virtual void SalvaTextoSQL(db::Query *QRY, const QString &NomeArquivo, const QString &DiretorioAlternativo = {}) = 0;
    // Loads a template of "Relatorios" with the program's standard variables; a missing one is shown
    // to the user and gives false.
    virtual bool CarregaRelatorio(const QString &Arquivo, report::Report &Report) = 0;
    // Cloud storage, FTP and web files with the program's settings.
    virtual net::TArmazenamento Armazenamento() = 0;
};
