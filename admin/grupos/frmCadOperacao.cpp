/*
 * Maintains the operations of segOperacao, the codes that permissions refer to. The constructor
 * describes the screen as data: the table with its procedures, the SELECT, the fields, the search
 * options and the grid columns; the base class works from that description. CondicaoBusca steps in
 * for the search by code, which needs a number and an exact match instead of a text search.
 * Closing the screen re-applies the logged user's permissions.
 */
#include "admin/grupos/frmCadOperacao.h"
#include "admin/grupos/ListaMarcavel.h"
#include "admin/grupos/OperacoesDosGrupos.h"
#include "core/ListaCadastro.h"
#include "core/ui/DataGrid.h"
#include "core/MetadadosTelas.h"
#include "core/ui/IntegerEdt.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/Telas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmCadOperacao);

TfrmCadOperacao::TfrmCadOperacao(QWidget *parent) : TfrmCad_SPDescrito(parent)
{
    // The SELECT returns some columns twice: under their own names, as the fields below are
    // called, and under the aliases that the grid columns use. A renamed alias must change in
    // AdicionaColunaGrade too.
    Descreve({"segOperacao", "idOperacao", "SPIsegOperacao2", "SPUsegOperacao2", "SPDsegOperacao"}, "O.nmOperacao",
             " Select O.idOperacao, O.cdOperacao, O.nmOperacao, O.dsOperacao, O.dsURL, O.idSistema, S.nmSistema,"
             "        O.nmOperacao as Nome, O.cdOperacao as Codigo, S.nmSistema as Sistema,"
             "        O.dsOperacao as Descricao, O.dsURL as URL"
             " From segOperacao O left join segSistema S on S.idSistema = O.idSistema"
             " Where 1 = 1");

    // The list query names its columns chave, the stored id, and texto, the caption shown.
    cmbSistema = CampoLista(QStringLiteral("idSistema"), QStringLiteral("Sistema"),
                            QStringLiteral("select idSistema as chave, nmSistema as texto from segSistema order by nmSistema"),
                            QStringLiteral("-- Selecione o sistema --"));
    cmbSistema->setObjectName(QStringLiteral("cmbSistema"));
    // A system is required, and this is the text for when it is not chosen.
    CampoDescrito(QStringLiteral("idSistema")).obrigatorio = QStringLiteral("Selecione um sistema");
    EdtCdOperacao = CampoNumero(QStringLiteral("cdOperacao"), QStringLiteral("Código"));
    EdtCdOperacao->setObjectName(QStringLiteral("EdtCdOperacao"));
    EdtNmOperacao = CampoTexto(QStringLiteral("nmOperacao"), QStringLiteral("Nome"));
    EdtNmOperacao->setObjectName(QStringLiteral("EdtNmOperacao"));
    EdtDsOperacao = CampoTexto(QStringLiteral("dsOperacao"), QStringLiteral("Descrição"));
    EdtDsOperacao->setObjectName(QStringLiteral("EdtDsOperacao"));
    EdtDsURL = CampoTexto(QStringLiteral("dsURL"), QStringLiteral("URL"));
    EdtDsURL->setObjectName(QStringLiteral("EdtDsURL"));
    for (const char *c : {"nmOperacao", "dsOperacao", "dsURL"})
        CampoDescrito(QLatin1String(c)).apara = true;

    // The order of these calls gives each search its index. "Código" is the third, index 2, which
    // CondicaoBusca tests by number, so a search inserted before it must change that test as well.
    AdicionaBuscaPorColuna(QStringLiteral("Nome"), QStringLiteral("O.nmOperacao"));
    AdicionaBuscaPorColuna(QStringLiteral("Descrição"), QStringLiteral("O.dsOperacao"));
    AdicionaBusca(QStringLiteral("Código"), QString());   // exact, see CondicaoBusca
    AdicionaBuscaPorColuna(QStringLiteral("Sistema"), QStringLiteral("S.nmSistema"));
    AdicionaBuscaPorColuna(QStringLiteral("URL"), QStringLiteral("O.dsURL"));
    AdicionaColunaGrade(QStringLiteral("Nome"), QStringLiteral("Nome"), 400);
    AdicionaColunaGrade(QStringLiteral("Codigo"), QStringLiteral("Código"), 70);
    AdicionaColunaGrade(QStringLiteral("Sistema"), QStringLiteral("Sistema"), 200);
    AdicionaColunaGrade(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 250);
    AdicionaColunaGrade(QStringLiteral("URL"), QStringLiteral("URL"), 150);
}

void TfrmCadOperacao::FormClose(TCloseAction &Action)
{
    // The base closes first, then the permissions are read again, as an operation edited here may
    // be among those of the logged user.
    TfrmCad_SP::FormClose(Action);
    ReaplicaPermissoesDoUsuario(*Local);
}

QString TfrmCadOperacao::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    // The other searches have their column registered in the constructor and are left to the base.
    if (item != 2)
        return TfrmCad_SP::CondicaoBusca(item, texto, params);
    // A code is found whole; anything else than a whole number lists every operation.
    int cd = 0;
    if (!OperacoesDosGrupos::CodigoDaBusca(texto, cd)) {
        Local->MSG_OK(QStringLiteral("O valor digitado não é válido!"), true);
        // An empty condition adds no filter, and :cd is not inserted because no text would use it.
        return QString();
    }
    // Typing "105" adds the value 105 under the name cd, the same name the returned condition
    // uses; the two must stay equal.
    params.insert(QStringLiteral("cd"), cd);
    return QStringLiteral("O.cdOperacao = :cd");
}
