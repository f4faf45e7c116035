/*
 * Describes the register of e-mail addresses to its base form: table and key, select, input
 * fields, searches and grid columns, all set once in the constructor. The class adds no handlers
 * of its own.
 */
#include "aftersales/telas/frmCadContatosEmailAtendimentoPosServico.h"

#include "core/MetadadosTelas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadContatosEmailAtendimentoPosServico);

TfrmCadContatosEmailAtendimentoPosServico::TfrmCadContatosEmailAtendimentoPosServico(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // The left join keeps addresses without a regional in the list. The constant condition lets
    // further ones be appended with "and".
    Descreve({"tbgEmailScript", "idEmailScript"}, "E.idEmailScript, E.dsEmail, E.idRegional",
             "select E.idEmailScript, E.dsEmail, E.idRegional, R.nmRegional"
             " from tbgEmailScript E left join tbgRegional R on R.idRegional = E.idRegional"
             " where 1 = 1");
    LimiteDescrito = 100;
    edtEmail = CampoTexto(QStringLiteral("dsEmail"), QStringLiteral("E-mail"));
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    edtEmail->setMaxLength(150);
    CampoDescrito(QStringLiteral("dsEmail")).obrigatorio = QStringLiteral("Digite o e-mail a ser cadastrado.");
    // Deactivated regionals are not offered. The placeholder text stands for no regional, which is
    // stored as null, in line with the left join above.
    CmbRegional = CampoLista(QStringLiteral("idRegional"), QStringLiteral("Regional"),
                             QStringLiteral("select idRegional as chave, nmRegional as texto from tbgRegional"
                                            " where not flDesativada order by nmRegional"),
                             QStringLiteral("-- REGIONAL --"));
    CmbRegional->setObjectName(QStringLiteral("CmbRegional"));
    CampoDescrito(QStringLiteral("idRegional")).nuloSeVazio = true;
    // Search conditions use the aliases E and R of the select, so both must change together.
    AdicionaBusca(QStringLiteral("E-mail"), QStringLiteral("E.dsEmail ilike :texto"));
    AdicionaBusca(QStringLiteral("Regional"), QStringLiteral("R.nmRegional ilike :texto"));
    AdicionaColunaGrade(QStringLiteral("dsEmail"), QStringLiteral("E-mail"), 200);
    AdicionaColunaGrade(QStringLiteral("nmRegional"), QStringLiteral("Regional"), 200);
}
