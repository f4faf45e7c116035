/*
 * Turns a workbook of dependants into rows of text and inserts them into a sale. Le checks the
 * headers and normalises every cell to text; Salva validates that text, looks up its keys in the
 * database and calls the insert procedure. The rows stay with the caller between the two, and
 * Salva writes the outcome back into them, so it can be called again and will retry only those not
 * yet inserted. The Coluna order ties together the sheet's columns, the header table and the cells
 * of a row.
 */
#include "sales/venda/ImportaDependentes.h"

#include <QDate>
#include <QDateTime>

#include "core/db/Connection.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/office/LeitorXlsx.h"
#include "core/util/Validadores.h"
#include "sales/venda/MembrosVenda.h"

namespace venda {

namespace {

db::Connection &conexaoImporta(db::Connection *c) { return c ? *c : *db::mainConnection(); }

QString mensagemCabecalho(const char *nome)
{
    return QStringLiteral("A planinha não contém um cabeçalho com nomenclatura \"%1\" ").arg(QString::fromUtf8(nome));
}

// Each value is the index of a cell in a row and, plus one, its column in the sheet. cQuantas is
// the count, so it must stay last, and a new column also needs an entry in
// CabecalhosDependentesExcel.
enum Coluna { cNome = 0, cNascimento, cGenero, cRG, cCPF, cTelefone, cParentesco, cCPFSuperior, cQuantas };

// A cell as the list shows it: dates "dd/MM/yyyy", whole numbers without decimals, CPFs with their
// leading zeros back (a numeric cell loses them), a date column's bare day serial as a date.
QString textoDaCelula(const QVariant &v, int coluna)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    const bool numero = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
    if (numero) {
        if (coluna == cNascimento)
            return office::LeitorXlsx::dataDoSerial(v.toDouble()).date().toString(QStringLiteral("dd/MM/yyyy"));
        const QString inteiro = QString::number(qRound64(v.toDouble()));
        // A CPF typed as the number 1234567890 comes back as "01234567890"; without the zero it
        // would have ten digits instead of eleven.
        if (coluna == cCPF || coluna == cCPFSuperior)
            return inteiro.rightJustified(11, QLatin1Char('0'));
        return inteiro;
    }
    return v.toString().trimmed();
}

QDate dataDaCelulaImportada(const QString &t)
{
    // Only the day/month/year form written by textoDaCelula parses; another layout gives an
    // invalid date, which Salva reports as a missing birth date.
    return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

const QList<CabecalhoExcel> &CabecalhosDependentesExcel()
{
    // Same order as Coluna. "CPF" appears twice because the dependant's and the superior's headers
    // are both checked for that piece alone; only the messages tell them apart.
    static const QList<CabecalhoExcel> lista{
        {QStringLiteral("NOME"), mensagemCabecalho("Nome Completo do Dependente")},
        {QStringLiteral("NASCIMENTO"), mensagemCabecalho("Data de Nascimento do Dependente")},
        {QStringLiteral("Gênero"), mensagemCabecalho("Gênero do dependente")},
        {QStringLiteral("RG"), mensagemCabecalho("RG do dependente")},
        {QStringLiteral("CPF"), mensagemCabecalho("CPF do dependente")},
        {QStringLiteral("TELEFONE"), mensagemCabecalho("Número do telefone")},
        {QStringLiteral("PARENTESCO"), mensagemCabecalho("Parentesco do dependente")},
        {QStringLiteral("CPF"), mensagemCabecalho("CPF Dependente Superior")},
    };
    return lista;
}

// The session is kept by reference and the connection by pointer, so both must outlive this
// object.
TImportaDependentes::TImportaDependentes(const TSessaoUsuario &sessao, db::Connection *c) : m_sessao(sessao), m_conn(&conexaoImporta(c)) {}

bool TImportaDependentes::Le(const QString &arquivo, QList<LinhaDependenteExcel> &linhas, QString *mensagem)
{
    office::PlanilhaLida p;
    QString erro;
    if (!office::LeitorXlsx::ler(arquivo, p, QString(), &erro)) {
        if (mensagem)
            *mensagem = QStringLiteral("Não foi possível ler a planilha: ") + erro;
        return false;
    }
    const auto &cab = CabecalhosDependentesExcel();
    // All headers are checked before any row is read, so a refused sheet leaves the caller's list
    // untouched. Only containment is asked: "Nome*" passes as "NOME*".
    for (int c = 0; c < cQuantas; ++c) {
        const QString h = p.valor(10, c + 1).toString();
        // The gender header is compared as written, the others in upper case.
        const bool ok = c == cGenero ? h.contains(cab[c].texto) : h.toUpper().contains(cab[c].texto);
        if (!ok) {
            if (mensagem)
                *mensagem = cab[c].mensagem;
            return false;
        }
    }
    for (int l = 12; l <= p.quantidadeDeLinhas(); ++l) {
        const QString nome = textoDaCelula(p.valor(l, 1), cNome);
        // The first empty name ends the data, so rows below a gap are not read.
        if (nome.isEmpty())
            break;
        LinhaDependenteExcel linha;
        for (int c = 0; c < cQuantas; ++c)
            linha.celulas << textoDaCelula(p.valor(l, c + 1), c);
        linhas.append(linha);
    }
    return true;
}

int TImportaDependentes::Salva(int idVenda, QList<LinhaDependenteExcel> &linhas)
{
    // When the sale has an insurance service charged per dependant, the RG becomes mandatory and
    // each new dependant is also marked as insured.
    const int qtdSeguroPorDependente = db::Volte(QStringLiteral(
        "select count(*) as n from comServicoVenda SV join cntServico S on S.idServico = SV.idServico"
        " where S.flSeguro and S.flPorDependente and SV.idVenda = :v"), QStringLiteral("n"),
        {{QStringLiteral("v"), idVenda}}, 0, m_conn).toInt();
    const VendaMembros venda = LeVendaMembros(idVenda, m_conn);
    // With 3 dependants and 2 additional ones allowed the limit is 5; if 4 are already listed, one
    // more row goes in and the next is refused.
    const int limite = venda.qtDependentes + venda.qtDependentesAdicionais;
    // A sale of 10 June gives 8 September. Without a valid sale date the procedure receives null.
    const QDate dtCarencia = venda.dtVenda.isValid() ? venda.dtVenda.addDays(90) : QDate();
    // Kept up to date here as rows go in, since the sale is not read again during the loop.
    int listados = venda.qtDependentesListados;
    int erros = 0;

    db::StoredProc insere(QStringLiteral("SPIcomDependenteVenda"), m_conn);
    db::StoredProc assegura(QStringLiteral("SPUcomVenda_Assegurado"), m_conn);
    for (LinhaDependenteExcel &l : linhas) {
        if (l.incluida)
            continue;
        // Guarantees that every Coluna index below exists, even for a row filled by other means
        // than Le.
        while (l.celulas.size() < cQuantas)
            l.celulas << QString();
        const QStringList &c = l.celulas;
        const QDate nasc = dataDaCelulaImportada(c[cNascimento]);
        const QString cpf = util::RetornaNumeros(c[cCPF]);
        const QString cpfSuperior = util::RetornaNumeros(c[cCPFSuperior]);
        QString status;
        // The first failing check gives the row its only message. These checks need no database;
        // the ones that do follow once the row's own text is acceptable.
        if (c[cNome].trimmed().isEmpty())
            status = QStringLiteral("ERRO: nome do Dependente é Obrigatório");
        else if (!nasc.isValid())
            status = QStringLiteral("ERRO: Data de Nascimento é Obrigatório");
        else if (c[cGenero].trimmed().isEmpty())
            status = QStringLiteral("ERRO: Gênero é Obrigatório");
        else if (qtdSeguroPorDependente > 0 && c[cRG].trimmed().isEmpty())
            status = QStringLiteral("ERRO: RG é Obrigatório");
        else if (!util::ValidaCPF(cpf))
            status = QStringLiteral("ERRO: CPF é Obrigatório");
        else if (c[cParentesco].trimmed().isEmpty())
            status = QStringLiteral("ERRO: Parentesco é Obrigatório");
        else if (!cpfSuperior.isEmpty() && !util::ValidaCPF(cpfSuperior))
            status = QStringLiteral("ERRO: CPF SUPERIOR é Inválido");
        if (!status.isEmpty()) {
            l.status = status;
            ++erros;
            continue;
        }
        // min() always returns one row, null when no kinship has that description, which is how an
        // unknown one is told from a known one below.
        const QVariant idParentesco = db::Volte(
            QStringLiteral("select min(idParentesco) as id from TbgParentesco where upper(trim(dsParentesco)) = upper(trim(:d))"),
            QStringLiteral("id"), {{QStringLiteral("d"), c[cParentesco]}}, QVariant(), m_conn);
        // Rows inserted earlier in this same run count too, since each is committed before the
        // next is examined; a CPF repeated in the sheet is refused the second time.
        const bool jaNaVenda = db::Volte(QStringLiteral(
            "select count(*) as n from comDependenteVenda where idVenda = :v and not flExcluido and cdCPF = :c"),
            QStringLiteral("n"), {{QStringLiteral("v"), idVenda}, {QStringLiteral("c"), cpf}}, 0, m_conn).toInt() > 0;
        if (idParentesco.isNull())
            status = QStringLiteral("ERRO: Parentesco não cadastrado");
        else if (jaNaVenda)
            status = QStringLiteral("ERRO: CPF já incluído neste Pré-Contrato");
        else if (listados >= limite)
            status = QStringLiteral("ERRO: Limite máximo de dependentes atingido!");
        if (!status.isEmpty()) {
            l.status = status;
            ++erros;
            continue;
        }
        // An unknown gender description falls back to key 1 instead of refusing the row, and key 1
        // also sets flMasculino below.
        const int idGenero = db::Volte(QStringLiteral(
            "select coalesce((select min(idGenero) from TbgGenero where upper(trim(dsGenero)) = upper(trim(:g))), 1) as id"),
            QStringLiteral("id"), {{QStringLiteral("g"), c[cGenero]}}, 1, m_conn).toInt();
        // The superior is searched among the sale's dependants already stored, so one listed in
        // the same sheet must come above its subordinates. When none is found the key stays null
        // and the row is still inserted.
        const QVariant superior = cpfSuperior.isEmpty() ? QVariant() : db::Volte(QStringLiteral(
            "select min(idDependenteVenda) as id from comDependenteVenda where not flExcluido and idVenda = :v and cdCPF = :c"),
            QStringLiteral("id"), {{QStringLiteral("v"), idVenda}, {QStringLiteral("c"), cpfSuperior}}, QVariant(), m_conn);
        try {
            // One transaction per row: a failure undoes neither the rows before it nor stops those
            // after it.
            db::Transaction t(*m_conn);
            const QVariantMap r = insere.executa({
                {QStringLiteral("idDependenteVenda"), QVariant(), db::ParamDir::Out},
                {QStringLiteral("idVenda"), idVenda},
                {QStringLiteral("nmDependente"), c[cNome].trimmed()},
                {QStringLiteral("cdRG"), c[cRG].trimmed().isEmpty() ? QVariant() : QVariant(c[cRG].trimmed())},
                {QStringLiteral("cdCPF"), cpf},
                {QStringLiteral("dtNascimento"), nasc},
                {QStringLiteral("idParentesco"), idParentesco},
                {QStringLiteral("flAdicional"), false},
                {QStringLiteral("cdTelefones"), QVariant()},
                {QStringLiteral("cdFoneSMS"), util::RetornaNumeros(c[cTelefone]).isEmpty() ? QVariant() : QVariant(util::RetornaNumeros(c[cTelefone]))},
                {QStringLiteral("flZeraCarencia"), false},
                {QStringLiteral("flMasculino"), idGenero == 1},
                {QStringLiteral("flSegurado"), false},
                {QStringLiteral("dtCarencia"), dtCarencia.isValid() ? QVariant(dtCarencia) : QVariant()},
                {QStringLiteral("idGenero"), idGenero},
                {QStringLiteral("idDependenteVendaSuperior"), superior},
                {QStringLiteral("dsEmail"), QVariant()},
                {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            // Uses the key the insert has just returned, inside the same transaction, so a
            // dependant is not kept without its insured mark.
            if (qtdSeguroPorDependente > 0)
                assegura.executa({{QStringLiteral("idChave"), r.value(QStringLiteral("idDependenteVenda"))},
                                  {QStringLiteral("flAssegurado"), true},
                                  {QStringLiteral("flTitular"), false},
                                  {QStringLiteral("Retorno"), QVariant(), db::ParamDir::Out}});
            t.commit();
            l.status = QStringLiteral("SUCESSO: Dependente Incluido");
            // Set only after the commit, as this mark makes later calls skip the row.
            l.incluida = true;
            ++listados;
        } catch (const db::DbError &) {
            // Leaving the block by exception skips the commit, and the row stays unmarked, so the
            // next save tries it again. Only database errors are absorbed here; others end the
            // loop.
            l.status = QStringLiteral("ERRO: Interno no Servidor");
            ++erros;
        }
    }
    return erros;
}

} // namespace venda
