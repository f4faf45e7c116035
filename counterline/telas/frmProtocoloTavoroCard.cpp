/*
 * Two screens over the same protocol table: a register that describes its table, fields and
 * searches to the parent form, and a filtered list that can be shown and printed. Both show only
 * protocols of branches the user may see, through segVisibilidadeFilial. In the register the
 * parent form does the reading and writing, and the overrides add the author labels, the branch
 * filter and the exact search by CPF. In the list, AbreLista builds the one query used by both the
 * grid and the report, and printing is refused until a listing has been made.
 */
#include "counterline/telas/frmProtocoloTavoroCard.h"

#include "core/Local.h"
#include "core/Telas.h"
#include "core/db/ConsultaMontada.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/util/Validadores.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmCadProtocoloTavoroCard);
QV_REGISTRA_TELA(TfrmImpProtocoloTavoroCard);

TfrmCadProtocoloTavoroCard::TfrmCadProtocoloTavoroCard(QWidget *parent) : TfrmCad_SP(parent)
{
    setObjectName(QStringLiteral("frmCadProtocoloTavoroCard"));
    setWindowTitle(QStringLiteral("Cadastro de Acompanhamento TavoroCard"));
    // Every write of the register is of the screen's own code (checked again by the procedures).
    DefineOperacoes(107050003);
    SetTag(tbtInclui, 0);
    SetTag(tbtAltera, 0);
    SetTag(tbtExclui, 0);
    // The writes go through these procedures; the select below serves only for reading.
    DescreveTabela(QStringLiteral("tvnProtocoloCard"), QStringLiteral("idProtocoloCard"), QStringLiteral("SPItvnProtocoloCard2"),
                   QStringLiteral("SPUtvnProtocoloCard2"), QStringLiteral("SPDtvnProtocoloCard"));
    // The closing "where 1 = 1" lets further conditions be joined with "and". The aliases P and S
    // are used by the order, the searches, FiltroFixo and CondicaoBusca, so they cannot be renamed
    // here alone. The status join is an inner one: a protocol without a matching status is not
    // listed. The other joins keep the row when a person is missing, and a protocol without
    // someone who altered it shows 'Sem Alteração'.
    SelectDescrito = QStringLiteral(
        " select P.idProtocoloCard, P.nmCliente, P.cdCPF, P.idStatus, S.nmStatusCard, PE.nmPessoa, F.nmFilial,"
        "        coalesce(PA.nmPessoa, 'Sem Alteração') as nmPessoaAltera"
        " from tvnProtocoloCard P"
        " join tvnProtocoloCardStatus S on S.idStatusCard = P.idStatus"
        " left join tbgPessoa PE on PE.idPessoa = P.idUsuario"
        " left join tbgPessoa PA on PA.idPessoa = P.idUsuarioAltera"
        " left join tbgFilial F on F.idFilial = P.idFilial"
        " where 1 = 1");
    OrdemDescrita = QStringLiteral("P.nmCliente, P.cdCPF");
    LimiteDescrito = 50;
    edtNmCliente = CampoTexto(QStringLiteral("nmCliente"), QStringLiteral("Nome do Cliente"));
    edtNmCliente->setObjectName(QStringLiteral("edtNmCliente"));
    CampoDescrito(QStringLiteral("nmCliente")).apara = true;
    CampoDescrito(QStringLiteral("nmCliente")).obrigatorio = QStringLiteral("Informe o Nome do Cliente.");
    edtCPF = CampoTexto(QStringLiteral("cdCPF"), QStringLiteral("CPF"));
    edtCPF->setObjectName(QStringLiteral("edtCPF"));
    // The mask is for typing; with soDigitos set the value is handled as digits alone. Both CPF
    // searches compare against bare digits, so the column has to be kept that way.
    CampoDescrito(QStringLiteral("cdCPF")).mascara = QStringLiteral("999.999.999-99");
    CampoDescrito(QStringLiteral("cdCPF")).soDigitos = true;
    cbbStatus = CampoLista(QStringLiteral("idStatus"), QStringLiteral("Status"),
                           QStringLiteral("select idStatusCard as chave, nmStatusCard as texto from tvnProtocoloCardStatus"
                                          " order by nmStatusCard"),
                           QStringLiteral("--SELECIONE UM STATUS"));
    cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
    CampoDescrito(QStringLiteral("idStatus")).obrigatorio = QStringLiteral("Selecione um status.");
    // The order of these three calls matters: CPF is item 1, the number tested by the handler
    // below and by CondicaoBusca. A search added before it would give the CPF mask and the exact
    // comparison to the wrong item.
    AdicionaBuscaPorColuna(QStringLiteral("Nome do Cliente"), QStringLiteral("P.nmCliente"));
    AdicionaBusca(QStringLiteral("CPF"), QString());   // exact digits, see CondicaoBusca
    AdicionaBuscaPorColuna(QStringLiteral("Status"), QStringLiteral("S.nmStatusCard"));
    // The first argument of each column has to be a name returned by the select above.
    AdicionaColunaGrade(QStringLiteral("nmCliente"), QStringLiteral("Cliente"), 350);
    AdicionaColunaGrade(QStringLiteral("cdCPF"), QStringLiteral("CPF"), 100);
    AdicionaColunaGrade(QStringLiteral("nmStatusCard"), QStringLiteral("Status"), 100);
    // The two labels are not described fields, so the parent form does not fill them; SetFields
    // and tbtIncluiClick do.
    lblCadastradoPor = new QLabel(tbsDados);
    lblCadastradoPor->setObjectName(QStringLiteral("lblCadastradoPor"));
    lblAlteradoPor = new QLabel(tbsDados);
    lblAlteradoPor->setObjectName(QStringLiteral("lblAlteradoPor"));
    FormularioDados()->addRow(lblCadastradoPor);
    FormularioDados()->addRow(lblAlteradoPor);
    // The search by CPF takes the CPF mask; the other searches take free text.
    connect(cmbLocalizaPor, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) {
        EdtTextoLocaliza->clear();
        EdtTextoLocaliza->setInputMask(i == 1 ? QStringLiteral("999.999.999-99;_") : QString());
    });
}

// Lets the parent fill the described fields, then writes the two labels from extra columns of the
// same row.
void TfrmCadProtocoloTavoroCard::SetFields()
{
    TfrmCad_SP::SetFields();
    // Without a current row there is nothing to read, and the labels keep the text they had.
    if (!QRY.active() || QRY.isEmpty() || QRY.eof())
        return;
    lblCadastradoPor->setText(QStringLiteral("Cadastrado Por: ") + QRY.fieldByName(QStringLiteral("nmPessoa")).asString() +
                              QStringLiteral(" | ") + QRY.fieldByName(QStringLiteral("nmFilial")).asString());
    lblAlteradoPor->setText(QStringLiteral("Ultima Alteração Por: ") + QRY.fieldByName(QStringLiteral("nmPessoaAltera")).asString());
}

// Shows the logged user and branch as the author before anything is saved, in the same layout
// SetFields uses for a stored record.
void TfrmCadProtocoloTavoroCard::tbtIncluiClick()
{
    TfrmCad_SP::tbtIncluiClick();
    // The parent may not have entered insert mode; in that case the labels must go on describing
    // the record showing.
    if (GetOp() != TOperacao::i)
        return;
    const QString usuario = Local->Volte(QStringLiteral("select nmPessoa from tbgPessoa where idPessoa = :u"), QStringLiteral("nmPessoa"),
                                         QVariantMap{{QStringLiteral("u"), Local->idUsuario}}, QString()).toString();
    const QString filial = Local->Volte(QStringLiteral("select nmFilial from tbgFilial where idFilial = :f"), QStringLiteral("nmFilial"),
                                        QVariantMap{{QStringLiteral("f"), Local->idFilialUsuario}}, QString()).toString();
    lblCadastradoPor->setText(QStringLiteral("Cadastrado Por: ") + usuario + QStringLiteral(" | ") + filial);
    // A new record has not been altered by anyone, so the name left from the previous record is
    // removed.
    lblAlteradoPor->clear();
}

QString TfrmCadProtocoloTavoroCard::FiltroFixo(QVariantMap &params)
{
    // Only the protocols of the branches the user sees (the ones the procedures let the user change).
    params.insert(QStringLiteral("usuario"), Local->idUsuario);
    // The user id is passed as a parameter and not joined into the text. The condition has no
    // leading "and" and depends on the alias P of the described select.
    return QStringLiteral("P.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :usuario)");
}

QString TfrmCadProtocoloTavoroCard::CondicaoBusca(int item, const QString &texto, QVariantMap &params)
{
    // Items other than CPF keep the parent's search by column.
    if (item != 1)
        return TfrmCad_SP::CondicaoBusca(item, texto, params);
    // A CPF is found by all its digits typed, never by a part.
    params.insert(QStringLiteral("cpf"), util::RetornaNumeros(texto));
    return QStringLiteral("P.cdCPF = :cpf");
}

// ---------------------------------------------------------------- printed list

TfrmImpProtocoloTavoroCard::TfrmImpProtocoloTavoroCard(QWidget *parent)
    : TfrmImpContratoPai(QStringLiteral("Imprimir lista de Acompanhemento do TavoroCard"), parent)
{
    SetTag(this, 107050004);
    cbbRegional = NovaLista("cbbRegional", QStringLiteral("Regional"));
    cbbFilial = NovaLista("cbbFilial", QStringLiteral("Filial"));
    cbbStatus = NovaLista("cbbStatus", QStringLiteral("Status"));
    cbbUsuario = NovaLista("cbbUsuario", QStringLiteral("Usuário Solicita"));
    // NovaData also serves for plain text: its third argument is the mask, empty for the name and
    // the CPF format for the next field. The two dates below pass none and take the default.
    edtNome = NovaData("edtNome", QStringLiteral("Nome do cliente"), QString());
    edtCPF = NovaData("edtCPF", QStringLiteral("CPF"), QStringLiteral("999.999.999-99"));
    edtDtIni = NovaData("edtDtIni", QStringLiteral("Data Inicial:"));
    edtDtFim = NovaData("edtDtFim", QStringLiteral("Data Final:"));
    btnListar = NovoBotao("btnListar", QStringLiteral("Listar"), [this] { btnListarClick(); });
    btnImprimir = NovoBotao("btnImprimir", QStringLiteral("Imprimir"), [this] { btnImprimirClick(); });
    grdLista = new QTreeWidget(this);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    grdLista->setRootIsDecorated(false);
    grdLista->setHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Cliente"), QStringLiteral("CPF"),
                               QStringLiteral("Status"), QStringLiteral("Cadastrado")});
    grdLista->setColumnWidth(0, 200);
    grdLista->setColumnWidth(1, 200);
    grdLista->setColumnWidth(2, 100);
    grdLista->setColumnWidth(3, 100);
    grdLista->setMinimumHeight(200);
    raiz->addWidget(grdLista, 1);
    // The branch list is rebuilt through the activated signal, which comes from a choice by the
    // user and not from code. Filling the combos in FormShow therefore does not set it off.
    const auto refaz = [this] { ExecutaAcao([this] { MontaFiliais(); }); };
    connect(cbbRegional, QOverload<int>::of(&QComboBox::activated), this, refaz);
    connect(cbbUsuario, QOverload<int>::of(&QComboBox::activated), this, refaz);
}

void TfrmImpProtocoloTavoroCard::FormShow()
{
    TfrmImpContratoPai::FormShow();
    // The regions must be filled before MontaFiliais, which reads the chosen one to decide which
    // branches to offer.
    PreencheRegionaisVisiveis(cbbRegional, QStringLiteral("--TODAS AS REGIONAIS"));
    MontaFiliais();
    Preenche(cbbStatus, QStringLiteral("select idStatusCard, nmStatusCard from tvnProtocoloCardStatus order by nmStatusCard"),
             QStringLiteral("idStatusCard"), QStringLiteral("nmStatusCard"), QStringLiteral("--TODOS OS STATUS"));
    // Only users without an inactivation date are offered. Protocols of an inactive user can still
    // appear in the list when no user is chosen.
    Preenche(cbbUsuario,
             QStringLiteral("select idPessoa, Usuario from vwUsuario where dtInativo is null order by nmLogin"),
             QStringLiteral("idPessoa"), QStringLiteral("Usuario"), QStringLiteral("--TODOS OS USUÁRIOS"));
}

// Refills the whole branch combo for the chosen region; called when the form opens and again after
// a choice by the user.
void TfrmImpProtocoloTavoroCard::MontaFiliais()
{
    PreencheFiliaisVisiveis(cbbFilial, QStringLiteral("--TODAS AS FILIAIS"), ui::CbbChaveEscolhida(cbbRegional), 0);
}

// Opens q with the filters as they stand on screen. Returns false, with q not opened, when a
// filled date is not valid; callers must stop there.
bool TfrmImpProtocoloTavoroCard::AbreLista(db::Query &q)
{
    // A date left blank stays an invalid QDate, which the tests further down take as no limit on
    // that side.
    QDate ini, fim;
    // A date field without digits is accepted as blank. The evaluation stops at the first bad
    // date, so the final date is not checked, nor its message shown, until the initial one is
    // right.
    if (!((!TemDigito(edtDtIni) || Data(edtDtIni, QStringLiteral("A Data Inicial Informada é inválida!"), ini)) &&
          (!TemDigito(edtDtFim) || Data(edtDtFim, QStringLiteral("A Data Final Informada é inválida!"), fim))))
        return false;
    // "where true" lets each filter below begin with "and". The inner join on
    // segVisibilidadeFilial keeps out branches the user cannot see, even when no branch is chosen.
    // CPF and date come back already formatted as text, ready for the grid; the filters use the
    // raw columns of P instead.
    db::ConsultaMontada c(QStringLiteral(
        "select P.idProtocoloCard, P.nmCliente, formatarCPF(P.cdCPF) as cdCPF, S.nmStatusCard, PE.nmPessoa, F.nmFilial,"
        " to_char(P.dtCadastro, 'DD/MM/YYYY') as dtCadastro"
        " from tvnProtocoloCard P"
        " join tvnProtocoloCardStatus S on S.idStatusCard = P.idStatus"
        " join tbgFilial F on F.idFilial = P.idFilial"
        " join segVisibilidadeFilial VF on VF.idFilial = P.idFilial and VF.idUsuario = :usuario"
        " left join tbgPessoa PE on PE.idPessoa = P.idUsuario"
        " where true"));
    c.valor(QStringLiteral("usuario"), Local->idUsuario);
    // A name of blanks adds no condition. The comparison with ilike ignores upper and lower case.
    if (!edtNome->text().trimmed().isEmpty())
        c.texto(QStringLiteral(" and P.nmCliente ilike :nome")).valor(QStringLiteral("nome"), db::LikeContem(edtNome->text().trimmed()));
    // The CPF is compared whole, as digits, so an incomplete number does not match a complete one.
    if (!util::RetornaNumeros(edtCPF->text()).isEmpty())
        c.texto(QStringLiteral(" and P.cdCPF = :cpf")).valor(QStringLiteral("cpf"), util::RetornaNumeros(edtCPF->text()));
    // Each filter has its own parameter name, since all of them belong to one query together with
    // usuario.
    c.chave(QStringLiteral("F.idRegional"), QStringLiteral("reg"), ui::CbbChaveEscolhida(cbbRegional))
        .chave(QStringLiteral("P.idFilial"), QStringLiteral("fil"), ui::CbbChaveEscolhida(cbbFilial))
        .chave(QStringLiteral("P.idStatus"), QStringLiteral("st"), ui::CbbChaveEscolhida(cbbStatus))
        .chave(QStringLiteral("P.idUsuario"), QStringLiteral("usu"), ui::CbbChaveEscolhida(cbbUsuario));
    if (ini.isValid())
        c.texto(QStringLiteral(" and P.dtCadastro >= :ini")).valor(QStringLiteral("ini"), ini);
    // The final day is included by asking for less than the next day: with 31/01/2024 the limit is
    // before 01/02/2024, so a protocol registered at 18:30 on the 31st is still found.
    if (fim.isValid())
        c.texto(QStringLiteral(" and P.dtCadastro < :fim")).valor(QStringLiteral("fim"), fim.addDays(1));
    // Sorted by the real date and not by its formatted text, in which 01/02/2024 would come before
    // 15/01/2024.
    c.texto(QStringLiteral(" order by F.nmFilial, P.dtCadastro"));
    AbreConsulta(q, c);
    return true;
}

void TfrmImpProtocoloTavoroCard::btnListarClick()
{
    db::Query q;
    // The grid is cleared only after the query has opened, so an invalid date leaves the earlier
    // listing on screen.
    if (!AbreLista(q))
        return;
    grdLista->clear();
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(grdLista);
        it->setText(0, q.fieldByName(QStringLiteral("nmFilial")).asString());
        it->setText(1, q.fieldByName(QStringLiteral("nmCliente")).asString());
        it->setText(2, q.fieldByName(QStringLiteral("cdCPF")).asString());
        it->setText(3, q.fieldByName(QStringLiteral("nmStatusCard")).asString());
        it->setText(4, q.fieldByName(QStringLiteral("dtCadastro")).asString());
    }
    // Set even when no row was found: btnImprimirClick tells the two cases apart, asking for a
    // listing in one and reporting no data in the other.
    listado = true;
}

// The report is fed by a fresh run of AbreLista with the filters as they are now, not by the rows
// of the grid; the grid only decides whether printing may start.
void TfrmImpProtocoloTavoroCard::btnImprimirClick()
{
    if (!listado) {
        Local->MSG_OK(QStringLiteral("Clique em Listar para visualizar os dados antes de imprimir."), true);
        return;
    }
    if (grdLista->topLevelItemCount() == 0) {
        Local->MSG_OK(QStringLiteral("Não há dados para imprimir."), true);
        return;
    }
    // Declared before the report, so it is destroyed after it and remains open while the report is
    // shown.
    db::Query q;
    if (!AbreLista(q))
        return;
    report::Report r;
    if (!CarregaModelo(r, QStringLiteral("ProtocolosTavoroCard"), QStringLiteral("frxDBDataset1"), q))
        return;
    // The three variables are read back and put in upper case after the model is loaded and before
    // the report is shown.
    r.setVariable(QStringLiteral("Aplicacao"), r.variable(QStringLiteral("Aplicacao")).toString().toUpper());
    r.setVariable(QStringLiteral("Copyright"), r.variable(QStringLiteral("Copyright")).toString().toUpper());
    r.setVariable(QStringLiteral("Usuario"), r.variable(QStringLiteral("Usuario")).toString().toUpper());
    Mostra(r);
}
