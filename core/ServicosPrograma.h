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

    // The running program's services, for the diagnostics a rule class leaves without a caller to ask
    // (SQL dumps, error notes in the settings file): the newest context still alive, null in a test or
    // batch job that has none. Anything else is taken as a parameter.
    static TServicosPrograma *DoPrograma();
protected:
    // A context registers itself while it lives.
    static void Registra(TServicosPrograma *servicos);
    static void Retira(TServicosPrograma *servicos);
};

// The running program's settings file (null without a program) and its SQL dumps (nothing without one).
TIniFile *ConfiguracaoDoPrograma();
void SalvaDiagnosticoSQL(db::Query &q, const QString &arquivo);
